// Where the map of DOS drive letters to host directories comes from, so that
// a sysop sets it once: TOLVANE_DRIVES, else the user's drives file, else
// the system's, else dosemu2's drive_c when the current directory lies below
// it, else C: as the host root. The map (host/common/drive_map.h) remembers
// where each drive came from, for --drives and for every message.
#ifndef TOLVANE_HOST_POSIX_DRIVE_MAP_H_
#define TOLVANE_HOST_POSIX_DRIVE_MAP_H_

#include <string>

#include "host/common/drive_map.h"

namespace drive_map {

// The places a map is looked for, in the order they are tried.
struct Places {
  std::string variable;     // the value of TOLVANE_DRIVES; empty: not set
  std::string user_file;    // $XDG_CONFIG_HOME/tolvane/drives or ~/.config/...
  std::string system_file;  // /etc/tolvane/drives
  std::string dosemu_c;     // ~/.dosemu/drive_c; empty: no home directory
};

// The places of this process: its environment and home directory.
Places FromEnvironment();

// A drive's directory on this host is a full path.
extern const drives::FolderRules kRules;

// The map in use for a program started in the host directory cwd. False
// with a message naming the file and line (or TOLVANE_DRIVES) and what is
// wrong when a line maps no drive, or when a drives file cannot be read
// (a file that is not there is passed over).
bool Choose(const Places& places, const std::string& cwd, drives::Map& map, std::string& message);

// The map for a person: its origin, then one line per drive with its source.
std::string Describe(const drives::Map& map, const Places& places);

}  // namespace drive_map

#endif  // TOLVANE_HOST_POSIX_DRIVE_MAP_H_
