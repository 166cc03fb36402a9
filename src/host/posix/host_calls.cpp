// The host's system calls as the DOS services make them, each counted and,
// when a test asks for it, failed once with a given error.
#include "host/posix/host_calls.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "host/common/call_faults.h"

namespace host {
namespace {

// True when this call is the one planned to fail; errno is then set.
bool Faulty() {
  int error = 0;
  if (!TakeFault(error)) return false;
  if (error == kKilledHere) raise(SIGKILL);
  errno = error;
  return true;
}

}  // namespace

int Open(const char* path, int flags, mode_t mode) {
  if (Faulty()) return -1;
  int fd;
  do fd = open(path, flags, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

ssize_t Read(int fd, void* buffer, size_t count) { return Faulty() ? -1 : read(fd, buffer, count); }
ssize_t Write(int fd, const void* buffer, size_t count) {
  return Faulty() ? -1 : write(fd, buffer, count);
}
off_t Seek(int fd, off_t offset, int whence) { return Faulty() ? -1 : lseek(fd, offset, whence); }

// A failed close has still released the descriptor.
int Close(int fd) {
  if (Faulty()) {
    int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return close(fd);
}

int Stat(const char* path, struct stat* info) { return Faulty() ? -1 : stat(path, info); }
int Lstat(const char* path, struct stat* info) { return Faulty() ? -1 : lstat(path, info); }
int Fstat(int fd, struct stat* info) { return Faulty() ? -1 : fstat(fd, info); }
int Fsync(int fd) {
  if (Faulty()) return -1;
  return DiskSyncsSkipped() ? 0 : fsync(fd);
}
int StartWriteback(int fd) {
  if (Faulty()) return -1;
  if (DiskSyncsSkipped()) return 0;
#ifdef SYNC_FILE_RANGE_WRITE
  return sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
  return 0;
#endif
}
int Truncate(int fd, off_t length) { return Faulty() ? -1 : ftruncate(fd, length); }
int Rename(const char* from, const char* to) { return Faulty() ? -1 : rename(from, to); }
int Unlink(const char* path) { return Faulty() ? -1 : unlink(path); }
int MakeDir(const char* path, mode_t mode) { return Faulty() ? -1 : mkdir(path, mode); }

int Lock(int fd, int operation) {
  if (Faulty()) return -1;
  int result;
  do result = flock(fd, operation);
  while (result < 0 && errno == EINTR);
  return result;
}

DIR* OpenDir(const char* path) { return Faulty() ? nullptr : opendir(path); }

dirent* ReadDir(DIR* dir) {
  if (Faulty()) return nullptr;
  errno = 0;
  return readdir(dir);
}

int CloseDir(DIR* dir) { return closedir(dir); }

}  // namespace host
