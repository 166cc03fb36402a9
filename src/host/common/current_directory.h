// The DOS current directories: the current drive and the current directory
// of each drive, where a name that is not full begins. Each host's lookup
// keeps beside them how the host spells them.
#ifndef TOLVANE_HOST_COMMON_CURRENT_DIRECTORY_H_
#define TOLVANE_HOST_COMMON_CURRENT_DIRECTORY_H_

#include <string>
#include <vector>

#include "platform/dos_names.h"

namespace dos {

CurrentDirs& Current();

// The current directories for a program started in the host directory
// host_cwd: the drive (0 for A) current, and its current directory made of
// the components below the drive's folder, as DOS is to see them. False,
// with a message naming host_cwd, when the path is too long for DOS.
bool CurrentDirsAt(int drive, const std::vector<std::string>& components,
                   const std::string& host_cwd, CurrentDirs& dirs, std::string& message);
// The message for a host_cwd one of whose components (in UTF-8) DOS cannot
// name.
std::string UnnameableMessage(const std::string& host_cwd, const std::string& component);

}  // namespace dos

#endif  // TOLVANE_HOST_COMMON_CURRENT_DIRECTORY_H_
