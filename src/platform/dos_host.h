// Host side of the DOS file services: the drive table that maps drive
// letters to host directories. Only the host entry and tests use this.
#ifndef TOLVANE_PLATFORM_DOS_HOST_H_
#define TOLVANE_PLATFORM_DOS_HOST_H_

#include <string>

namespace dos {

// Sets up the drive table from a TOLVANE_DRIVES text ("C=/path;D=/srv"; empty
// or null for the default, C: = the host root) and makes the host directory
// cwd the current drive and directory. False with a message for the sysop
// when the text is malformed or cwd lies on no mapped drive.
bool InitDrives(const char* drives, const std::string& host_cwd, std::string& message);

// Notes that the drive table was not set by the sysop but assumed (see
// DrivesAssumed in dos.h).
void SetDrivesAssumed(bool assumed);
// Keeps the drive map's description, lines in UTF-8 ending in line feeds,
// for DriveMapLine.
void SetDriveMapDescription(const std::string& description);

// The host path a DOS name stands for (for messages and tests); empty when
// the name lies on no mapped drive.
std::string HostPath(const char* dos_name);

// Closes every handle still open, locks too: tests whose program ended in
// the middle of its work start the next run afresh.
void CloseAllHandles();

}  // namespace dos

#endif  // TOLVANE_PLATFORM_DOS_HOST_H_
