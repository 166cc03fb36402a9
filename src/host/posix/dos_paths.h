// Between the two halves of the host's DOS services: how a DOS name finds
// its host entry (dos_paths.cpp), for the file services that open,
// create and replace what it names (dos_files.cpp).
#ifndef TOLVANE_HOST_POSIX_DOS_PATHS_H_
#define TOLVANE_HOST_POSIX_DOS_PATHS_H_

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/dos.h"
#include "host/common/dos_resolve.h"
#include "host/common/last_error.h"

namespace dos {

// Where a full DOS name lies on the host.
struct HostName {
  std::string path;
  std::vector<std::string> parts;  // host spelling of each component below the root
  bool exists = false;             // the last component was found
  // The last component's own status (as lstat gives it) when the lookup
  // took it on the way; st_mode 0 when it did not.
  struct stat status = {};
};

// The DOS code for a host error (errno); kHostError keeps the host's words.
int ErrorOf(int err);

std::string Join(const std::string& dir, const std::string& name);

// The entry of dir that the DOS name stands for. With `strict`, a name that
// fits several entries is ambiguous even when one is spelt exactly so.
// status, when given, receives the entry's own status if the lookup took
// it, else st_mode 0.
int LookUp(const std::string& dir, const char* name, bool strict, std::string& entry,
           struct stat* status = nullptr);
// kInvalidDrive when the drive is unmapped, kPathNotFound when a directory
// on the way is missing or is a file.
int ToHost(const Path& full, HostName& host, bool strict = false);
// Opens the directory a DOS name ("" for the current one) stands for.
int OpenDirectory(const char* name, int& fd);

// The entry's own type and mode, not those of what a link points to.
int EntryOf(const HostName& host, struct stat& st);
// What the entry leads to, following a link, as stat(2) answers (0 or -1
// with errno); taken from the lookup where it already has it.
int StatusOf(const HostName& host, struct stat& st);
// DOS's read-only attribute is the owner's write bit, also for root.
bool ReadOnly(const struct stat& st);

}  // namespace dos

#endif  // TOLVANE_HOST_POSIX_DOS_PATHS_H_
