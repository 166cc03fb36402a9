// The drive map's description as the host wrote it for --drives, kept for
// the programs' own reports (DriveMapLine), a line at a time in the code
// page's bytes.
#include "platform/dos.h"
#include "platform/dos_host.h"
#include "host/common/message.h"
#include "host/common/utf8.h"

namespace dos {
namespace {
Message description;
}  // namespace

void SetDriveMapDescription(const char* utf8) {
  description.Clear();
  description.Add(utf8);
}

bool DriveMapLine(int index, Path& line) {
  const char* start = description.Text();
  for (int i = 0; i < index && *start != 0; ++i) {
    while (*start != 0 && *start != '\n') ++start;
    if (*start == '\n') ++start;
  }
  if (*start == 0) return false;
  int length = 0;
  while (start[length] != 0 && start[length] != '\n') ++length;
  char utf8[Path::kMax + 1];
  int kept = length < Path::kMax ? length : Path::kMax;
  for (int i = 0; i < kept; ++i) utf8[i] = start[i];
  utf8[kept] = 0;
  char text[Path::kMax + 1];
  Utf8ToCodePage(utf8, text, sizeof text);
  line.AssignCut(text);  // shown in a report
  return true;
}

}  // namespace dos
