// The drive list as TOLVANE_DRIVES writes it, "C=<folder>;D=<folder>", and
// the choice of the drive that holds a host directory: the same on every
// host but for how a folder is written and compared.
#ifndef TOLVANE_HOST_COMMON_DRIVE_LIST_H_
#define TOLVANE_HOST_COMMON_DRIVE_LIST_H_

#include <array>
#include <functional>
#include <string>

namespace dos {

// Gives each entry's drive (0 for A) and folder to map, in order; empty
// entries are skipped. An entry that is no drive letter, "=" and a folder,
// a drive mapped a second time, or whose folder map refuses, stops the list: false, with a message that
// names the entry and shows the form of a good one (example, "C=/host/dir").
bool ForEachDrive(const std::string& list, const char* example, std::string& message,
                  const std::function<bool(int drive, const std::string& folder)>& map);

// The message for a current directory (host_cwd) on no drive of the list.
std::string NoDriveMessage(const std::string& host_cwd, const char* example);

// The drive whose folder holds the directory, the longest folder winning;
// -1 when none does. holds(folder, dir) tells whether dir is the folder or
// lies below it; an empty folder is an unmapped drive.
template <typename Folder, typename Holds>
int DriveHolding(const std::array<Folder, 26>& folders, const Folder& dir, Holds holds) {
  int best = -1;
  for (int i = 0; i < 26; ++i) {
    if (folders[i].empty() || !holds(folders[i], dir)) continue;
    if (best < 0 || folders[i].size() > folders[best].size()) best = i;
  }
  return best;
}

}  // namespace dos

#endif  // TOLVANE_HOST_COMMON_DRIVE_LIST_H_
