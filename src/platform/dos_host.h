// Host side of the DOS file services: the drive table that maps drive
// letters to host directories, and the start of a run. Only the program
// entries and tests use this.
#ifndef TOLVANE_PLATFORM_DOS_HOST_H_
#define TOLVANE_PLATFORM_DOS_HOST_H_

#include <cstdint>

#include "short_string.h"

namespace dos {

// The host folder each drive letter stands for; null for a drive that is
// not mapped. None at all: the host's own drives (on POSIX C: as the root,
// on Windows its own drive letters).
struct DriveFolders {
  const char* folder[26] = {};
};

// What keeps a host directory from being the current directory of a run.
enum class StartProblem : uint8_t {
  kNone,
  kNoDrive,      // it lies on no mapped drive
  kTooLong,      // its DOS path would pass 255 characters
  kUnnameable,   // one of its components has no DOS name
};

// Sets up the drive table and makes the host directory cwd the current
// drive and directory. On a problem nothing changes; for kUnnameable the
// component (in the host's bytes) is in name.
StartProblem InitDrives(const DriveFolders& drives, const char* host_cwd, ShortString<255>& name);

// Notes that the drive table was not set by the sysop but assumed (see
// DrivesAssumed in dos.h).
void SetDrivesAssumed(bool assumed);
// Keeps the drive map's description, lines in UTF-8 ending in line feeds,
// for DriveMapLine.
void SetDriveMapDescription(const char* description);

// Closes every handle still open, locks too: tests whose program ended in
// the middle of its work start the next run afresh.
void CloseAllHandles();

}  // namespace dos

#endif  // TOLVANE_PLATFORM_DOS_HOST_H_
