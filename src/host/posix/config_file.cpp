// The configuration folders, and their files read whole.
#include "host/posix/config_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace config_file {

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  if (const passwd* entry = getpwuid(getuid()))
    if (entry->pw_dir != nullptr && entry->pw_dir[0] == '/') return entry->pw_dir;
  return {};
}

std::string UserFolder() {
  // A relative XDG_CONFIG_HOME is void, and the default stands.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/tolvane";
  std::string home = HomeDirectory();
  // An empty home gives an empty folder rather than "/.config/tolvane", so callers can tell there
  // is no user folder.
  return home.empty() ? home : home + "/.config/tolvane";
}

Read ReadWhole(const std::string& path, const char* what, size_t max_size, std::string& contents,
               std::string& message) {
  // Cleared first, so kAbsent leaves contents empty; after a failed read it may still hold the
  // bytes read so far.
  contents.clear();
  // Not blocked by a pipe under that name: only a plain file is read.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // A missing file, or a missing directory on its path, counts as not set; any other error, such
    // as EACCES, is a failure.
    if (errno == ENOENT || errno == ENOTDIR) return Read::kAbsent;
    message = std::string("cannot read ") + what + " " + path + ": " + std::strerror(errno);
    return Read::kFailed;
  }
  // Kept in a local that outlives the loop, because problem may point into it until the message is
  // built.
  std::string too_large = std::string("it is too large for ") + what;
  struct stat st;
  const char* problem = nullptr;
  int error = 0;
  if (fstat(fd, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    problem = "it is not a plain file";
  } else if (static_cast<size_t>(st.st_size) > max_size) {
    problem = too_large.c_str();
  }
  char buffer[4096];
  while (error == 0 && problem == nullptr) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n > 0) contents.append(buffer, static_cast<size_t>(n));
    if (contents.size() > max_size) problem = too_large.c_str();
  }
  // Every path after a successful open reaches this close.
  close(fd);
  if (error == 0 && problem == nullptr) return Read::kDone;
  message = std::string("cannot read ") + what + " " + path + ": " +
            (problem != nullptr ? problem : std::strerror(error));
  return Read::kFailed;
}

}  // namespace config_file
