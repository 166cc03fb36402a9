// The tools' configuration folders on POSIX, where a sysop sets once what
// every run takes (the drive map, the code page): the user's,
// $XDG_CONFIG_HOME/tolvane or ~/.config/tolvane, then the system's,
// /etc/tolvane. Their files are read whole, and only a file that is not
// there counts as not set.
#ifndef TOLVANE_HOST_POSIX_CONFIG_FILE_H_
#define TOLVANE_HOST_POSIX_CONFIG_FILE_H_

#include <cstddef>
#include <string>

namespace config_file {

// The home directory: HOME when it is a full path, else the user's entry;
// empty when there is none.
std::string HomeDirectory();
// The user's configuration folder: $XDG_CONFIG_HOME/tolvane when that is a
// full path, else ~/.config/tolvane; empty without a home directory.
std::string UserFolder();
constexpr char kSystemFolder[] = "/etc/tolvane";

enum class Read { kDone, kAbsent, kFailed };

// The whole file, which must be a plain file of at most max_size bytes
// (a pipe under its name never blocks). A name that is not there is
// kAbsent; any other failure is kFailed with the message "cannot read
// <what> <path>: <reason>" ("the drive map").
Read ReadWhole(const std::string& path, const char* what, size_t max_size, std::string& contents,
               std::string& message);

}  // namespace config_file

#endif  // TOLVANE_HOST_POSIX_CONFIG_FILE_H_
