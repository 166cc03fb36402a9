// The system calls the DOS services make on the host, in one place, so that
// a test can make any one of them fail: the N-th call counted from a chosen
// moment fails with the error a real host gives there. Each call behaves as
// its POSIX namesake. Tests make them fail through host_faults.h.
#ifndef TOLVANE_HOST_POSIX_HOST_CALLS_H_
#define TOLVANE_HOST_POSIX_HOST_CALLS_H_

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "platform/host_faults.h"

namespace host {

int Open(const char* path, int flags, mode_t mode = 0);
ssize_t Read(int fd, void* buffer, size_t count);
ssize_t Write(int fd, const void* buffer, size_t count);
off_t Seek(int fd, off_t offset, int whence);
int Close(int fd);
int Stat(const char* path, struct stat* info);
int Lstat(const char* path, struct stat* info);
int Fstat(int fd, struct stat* info);
int Fsync(int fd);
// Asks the host to start writing the file's changed bytes to the disk and
// returns without waiting, so that a later Fsync has less to wait for. Only
// advice: where the host has no such call it does nothing.
int StartWriteback(int fd);
int Truncate(int fd, off_t length);
int Rename(const char* from, const char* to);
int Unlink(const char* path);
int MakeDir(const char* path, mode_t mode);
int Lock(int fd, int operation);  // flock
DIR* OpenDir(const char* path);
// The next entry, or null at the end (errno 0) or on an error (errno set).
dirent* ReadDir(DIR* dir);
int CloseDir(DIR* dir);

}  // namespace host

#endif  // TOLVANE_HOST_POSIX_HOST_CALLS_H_
