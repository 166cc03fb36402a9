// Standard output and the error output under DOS, written through DOS so
// that a redirection (> OUT.TXT) takes them, with what went wrong on the
// way; and the report's lines, coloured through the video BIOS where
// standard output is the screen.
#include "platform/dos.h"
#include "platform/report.h"
#include "host/common/report_colour.h"
#include "host/dos/dos_host.h"
#include "host/dos/keys_dos.h"

namespace doshost {
namespace {

using pc::Registers;

int output_error = 0;  // the first failure to write to standard output

// Gives the cells from the cursor on, up to the row's end, the colour, as
// blanks: DOS's output to the screen writes characters and leaves each
// cell's colour as it is.
void Paint(uint8_t colour, int count) {
  Registers r;
  r.ax = 0x0F00;  // the video mode, and the page shown in BH
  pc::Interrupt<0x10>(r);
  uint8_t page = pc::High(r.bx);
  r.ax = 0x0300;
  pc::Interrupt<0x10>(r);
  int room = 80 - pc::Low(r.dx);
  r.ax = pc::Word(0x09, ' ');
  r.bx = pc::Word(page, colour);
  r.cx = static_cast<uint16_t>(count < room ? count : room);
  pc::Interrupt<0x10>(r);
}

// The report on standard output. On the screen each line is painted in its
// kind's colour first, and the row after it light grey again, where a line
// that scrolls the screen would otherwise pass its colour on.
class DosReport final : public ReportOutput {
 public:
  bool Line(LineKind kind, const char* text) override {
    bool screen = (DeviceInfo(1) & 0x82) == 0x82;
    int length = 0;
    while (text[length] != 0) ++length;
    if (screen) Paint(ReportColour(kind), length);
    Print(1, text);
    Print(1, "\n");
    if (screen) Paint(kLightGrey, 80);
    return output_error == 0;
  }
};

}  // namespace

bool WriteBytes(uint16_t handle, const char* bytes, uint16_t count) {
  Registers r;
  r.ax = 0x4000;
  r.bx = handle;
  r.cx = count;
  r.dx = pc::Offset(bytes);
  int code = Dos(r);
  if (code == dos::kOk && r.ax < count) code = dos::kDiskFull;  // DOS tells a full disk by the count
  if (code != dos::kOk && handle == 1 && output_error == 0) output_error = code;
  return code == dos::kOk;
}

void Print(uint16_t handle, const char* text) {
  while (*text != 0) {
    uint16_t length = 0;
    while (text[length] != 0 && text[length] != '\n') ++length;
    WriteBytes(handle, text, length);
    text += length;
    if (*text == '\n') {
      WriteBytes(handle, "\r\n", 2);
      ++text;
    }
  }
}

int OutputWritten(const char* name) {
  if (output_error == dos::kOk) return 0;
  Print(2, name);
  Print(2, ": cannot write to standard output: ");
  Print(2, dos::ErrorText(output_error));
  Print(2, "\n");
  return 1;
}

ReportOutput* OpenReport() {
  static DosReport report;
  return &report;
}

}  // namespace doshost
