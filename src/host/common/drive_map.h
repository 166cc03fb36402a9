// The drive map as a sysop writes it, "X=folder" a drive: separated by ; in
// TOLVANE_DRIVES, or a line each in a drives file, where blank lines and
// lines that begin with # say nothing. Parsed here once for every host;
// each drive remembers where it was written, so that every message names
// the variable, or the file and the line. Also the choice of the drive that
// holds a host directory, and the messages for a current directory the
// drive table cannot take.
#ifndef TOLVANE_HOST_COMMON_DRIVE_MAP_H_
#define TOLVANE_HOST_COMMON_DRIVE_MAP_H_

#include <cstdint>

#include "platform/dos_host.h"
#include "platform/short_string.h"
#include "host/common/message.h"

namespace drives {

// What only the host knows of its folders.
struct FolderRules {
  const char* example;  // a good entry: "C=/host/dir"
  // Why a folder cannot be a drive's, to follow "the directory of drive
  // C: " ("must be a full path, beginning with /"); null when it can.
  const char* (*problem)(const char* folder);
};

struct Drive {
  char letter = 0;          // 'A' to 'Z'
  ShortString<255> folder;  // as written, without the blanks around it
  int line = 0;             // in a drives file, its line (1 for the first)
};

struct Map {
  enum class Kind : uint8_t {
    kDefault,   // no map set: the host's own drives
    kVariable,  // TOLVANE_DRIVES
    kFile,      // a drives file
    kDosemu,    // no map set: dosemu2's drive C:, which holds the current directory
  };
  Kind kind = Kind::kDefault;
  ShortString<255> file;  // the drives file, or dosemu2's drive C:
  Drive drives[26];       // in the order written
  int count = 0;
};

// The entries of TOLVANE_DRIVES, in order. False, with a message, for an
// entry that maps no drive, a folder the host refuses, or a drive mapped
// twice.
bool FromVariable(const char* text, const FolderRules& rules, Map& map, Message& message);
// The lines of a drives file (its contents, NUL-ended), likewise; a file of
// comments alone gives a map without drives.
bool FromFile(const char* path, const char* contents, const FolderRules& rules, Map& map,
              Message& message);
// Where the drive was written: "TOLVANE_DRIVES", "/etc/tolvane/drives, line 3".
void AddSource(const Map& map, const Drive& drive, Message& out);

// The drive table the map sets up.
dos::DriveFolders FoldersOf(const Map& map);

// Sets up the drive table from the map (assumed when no map was set) and
// makes the host directory current; false with the message for the sysop
// when the directory cannot be.
bool StartDrives(const Map& map, const char* host_cwd, const FolderRules& rules, Message& message);
// The same for the drives of a TOLVANE_DRIVES text.
bool StartFromVariable(const char* text, const char* host_cwd, const FolderRules& rules, Message& message);

// The message for a current directory (host_cwd) that InitDrives refused,
// naming where the map came from when a drive is to be mapped there.
void SayStartProblem(dos::StartProblem problem, const char* host_cwd, const char* name,
                     const Map& map, const FolderRules& rules, Message& message);

// The drive whose folder holds the directory, the longest folder winning;
// -1 when none does. holds(folder, dir) tells whether dir is the folder or
// lies below it; an empty folder is an unmapped drive.
template <typename Folders, typename Folder, typename Holds>
int DriveHolding(const Folders& folders, const Folder& dir, Holds holds) {
  int best = -1;
  for (int i = 0; i < 26; ++i) {
    if (folders[i].empty() || !holds(folders[i], dir)) continue;
    if (best < 0 || folders[i].size() > folders[best].size()) best = i;
  }
  return best;
}

}  // namespace drives

#endif  // TOLVANE_HOST_COMMON_DRIVE_MAP_H_
