// Attributes of a directory entry on the host: directory and read-only bits
// from the host's file mode.
#include <sys/stat.h>

#include "platform/dos.h"
#include "platform/dos_host.h"

namespace dos {

int GetAttributes(const char* name, uint8_t& attributes) {
  std::string host = HostPath(name);
  struct stat info {};
  if (host.empty() || stat(host.c_str(), &info) != 0) return kFileNotFound;
  attributes = S_ISDIR(info.st_mode) ? kDirectory : kArchive;
  if ((info.st_mode & S_IWUSR) == 0) attributes |= kReadOnly;
  return kOk;
}

}  // namespace dos
