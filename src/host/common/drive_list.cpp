// The drive list of TOLVANE_DRIVES, entry by entry.
#include "host/common/drive_list.h"

namespace dos {
namespace {

// The drive of an entry's letter, either case; -1 for no letter.
int DriveOf(char letter) {
  // ASCII letters only: 'c' and 'C' both give 2; a digit gives -1.
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  return -1;
}

}  // namespace

// Splits on ';' and stops at the first bad entry, after giving map every good entry before it.
// Because the loop runs while start <= size, a last entry with no ';' after it is still read. An
// empty list gives one empty entry, which is skipped, and then true.
bool ForEachDrive(const std::string& list, const char* example, std::string& message,
                  const std::function<bool(int drive, const std::string& folder)>& map) {
  // Only entries with a letter and "=" are checked against this. Any other entry fails below and
  // ends the list, so the flag it sets is never read.
  bool mapped[26] = {};
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    std::string entry = list.substr(start, end - start);
    start = end + 1;
    if (entry.empty()) continue;
    int drive = DriveOf(entry[0]);
    // The repeat is caught before map is called, so the second folder of "C=/a;c=/b" never reaches
    // it. "C=" repeated is reported as mapped twice.
    if (drive >= 0 && entry.size() >= 2 && entry[1] == '=' && mapped[drive]) {
      message = std::string("TOLVANE_DRIVES: drive ") + static_cast<char>('A' + drive) +
                ": is mapped twice; map each drive once";
      return false;
    }
    if (drive >= 0) mapped[drive] = true;
    // Needs a letter, '=' and at least one folder byte. "CD=/srv", "1=/srv" and "C=" fail here, as
    // does a folder that map refuses.
    if (entry.size() >= 3 && entry[1] == '=' && drive >= 0 && map(drive, entry.substr(2))) continue;
    message = "TOLVANE_DRIVES: \"" + entry + "\" maps no drive; write the drives as " + example +
              ", separated by ;";
    return false;
  }
  return true;
}

std::string NoDriveMessage(const std::string& host_cwd, const char* example) {
  return "the current directory " + host_cwd +
         " lies on no DOS drive; map a drive to it or above it in TOLVANE_DRIVES (as " + example +
         ")";
}

}  // namespace dos
