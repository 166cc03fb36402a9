// Where the map of DOS drive letters to host directories comes from, so that
// a sysop sets it once: TOLVANE_DRIVES, else the user's drives file, else
// the system's, else dosemu2's drive_c when the current directory lies below
// it, else C: as the host root. The map remembers where each drive came from
// for --drives, and becomes the "C=/path;D=/srv" text that dos::InitDrives
// takes.
#ifndef TOLVANE_HOST_POSIX_DRIVE_MAP_H_
#define TOLVANE_HOST_POSIX_DRIVE_MAP_H_

#include <string>
#include <vector>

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

struct Drive {
  char letter;         // 'A' to 'Z'
  std::string path;    // the host directory, as written
  std::string source;  // "TOLVANE_DRIVES", "/etc/tolvane/drives, line 3", ...
};

struct Map {
  std::vector<Drive> drives;  // in the order written
  std::string origin;         // where the whole map came from, for --drives
  bool assumed = false;       // no map was set: C: is the host root by default
};

// The map in use for a program started in the host directory cwd. False
// with a message naming the file and line (or TOLVANE_DRIVES) and what is
// wrong when a line maps no drive, or when a drives file cannot be read
// (a file that is not there is passed over).
bool Choose(const Places& places, const std::string& cwd, Map& map, std::string& message);

// The map as dos::InitDrives takes it: "C=/path;D=/srv".
std::string Text(const Map& map);

// The map for a person: its origin, then one line per drive with its source.
std::string Describe(const Map& map);

}  // namespace drive_map

#endif  // TOLVANE_HOST_POSIX_DRIVE_MAP_H_
