// The DOS current directories: the current drive and the current directory
// of each drive, where a name that is not full begins. Each host's lookup
// keeps beside them how the host spells them.
#ifndef TOLVANE_HOST_COMMON_CURRENT_DIRECTORY_H_
#define TOLVANE_HOST_COMMON_CURRENT_DIRECTORY_H_

#include "platform/dos_names.h"

namespace dos {

CurrentDirs& Current();
// The current drive and directory as GetCurrentDirectory gives them: "C:\"
// at a root, else "C:\DOOR".
void CurrentDirectoryName(Path& path);

// The current directories for a program started in a host directory: the
// drive (0 for A) current, and its current directory the components below
// the drive's folder, joined by backslashes ("" for the drive's root), as
// DOS is to see them. False when that is too long for a DOS path.
bool CurrentDirsAt(int drive, const char* components, CurrentDirs& dirs);

}  // namespace dos

#endif  // TOLVANE_HOST_COMMON_CURRENT_DIRECTORY_H_
