// What the program entry and the terminals ask of the terminal they run on:
// whether two descriptors are the same terminal, and whether the locale
// speaks UTF-8.
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "host/posix/terminals.h"

bool SameTerminal(int fd, int other_fd) {
  struct stat a, b;
  if (!isatty(fd) || !isatty(other_fd) || fstat(fd, &a) != 0 || fstat(other_fd, &b) != 0) return false;
  return S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode) && a.st_rdev == b.st_rdev;
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}
