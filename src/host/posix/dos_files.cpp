// Host side of the DOS file services: handles, files opened, created,
// read and written, temporary files, replacing, erasing and locking. DOS
// handles are small numbers from 5 on, each standing for one host file
// descriptor with its buffer (file_buffer.h). Every system call goes
// through host_calls, where tests can make any one of them fail.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include "platform/dos.h"
#include "platform/dos_host.h"
#include "platform/dos_names.h"
#include "host/common/handle_table.h"
#include "host/common/temporary_names.h"
#include "host/posix/dos_paths.h"
#include "host/posix/file_buffer.h"
#include "host/posix/host_calls.h"

namespace dos {
namespace {

bool InUse(const BufferedFile& file) { return file.fd >= 0; }

HandleTable<BufferedFile, InUse> files;

int AddHandle(int fd, Handle& handle, bool gathers_writes = false) {
  BufferedFile* file = files.Free(handle);
  if (file == nullptr) {
    close(fd);
    return kTooManyOpenFiles;
  }
  file->fd = fd;
  file->gathers_writes = gathers_writes;
  Forget(*file);
  return kOk;
}

// The file of an open handle, or null.
BufferedFile* FileOf(Handle handle) { return files.Find(handle); }

// The DOS code for a write the host refused.
int WriteFailure(int err) {
  return err == EBADF ? kAccessDenied : err == EIO ? kWriteFault : ErrorOf(err);
}

// Opens a host file as a DOS file: plain files only, and never waiting on a
// pipe or a device while it opens.
int OpenHost(const std::string& path, int flags, bool writing, Handle& handle,
             bool gathers_writes = false) {
  int fd = host::Open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return ErrorOf(errno);
  struct stat st;
  int code = host::Fstat(fd, &st) == 0 ? kOk : ErrorOf(errno);
  if (code == kOk && S_ISDIR(st.st_mode)) code = kAccessDenied;
  if (code == kOk && !S_ISREG(st.st_mode)) code = kNotAFile;
  if (code == kOk && writing && ReadOnly(st)) code = kAccessDenied;
  if (code == kOk) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (code != kOk) {
    close(fd);
    if ((flags & O_EXCL) != 0) unlink(path.c_str());  // made just now: nothing stays
    return code;
  }
  return AddHandle(fd, handle, gathers_writes);
}

// ---- Temporary files ----

// The temporary files this run made. A run that tests start anew in the same
// process (CloseAllHandles) leaves its own as a stopped run would.
std::set<std::string> made_by_this_run;

// Removes the temporary files that runs killed before they could tidy up
// left in dir: those whose maker no longer runs. Without erase it only
// looks; true when it found one.
bool ClearLeftoversIn(const std::string& dir, bool erase = true) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return false;
  bool found = false;
  while (const dirent* e = readdir(d)) {
    unsigned long made_by = 0;
    if (!IsTemporaryName(e->d_name, made_by)) continue;
    auto maker = static_cast<pid_t>(made_by);
    if (maker <= 0) continue;
    if (maker == getpid() ? made_by_this_run.count(e->d_name) != 0
                          : kill(maker, 0) == 0 || errno != ESRCH)
      continue;
    struct stat st;
    std::string path = Join(dir, e->d_name);
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    found = true;
    if (!erase) break;
    unlink(path.c_str());
  }
  closedir(d);
  return found;
}

}  // namespace

// What was gathered and not committed is dropped, as when the program ends.
void CloseAllHandles() {
  for (BufferedFile& file : files.Entries()) {
    if (file.fd >= 0) close(file.fd);
    file.fd = -1;
    Forget(file);
  }
  made_by_this_run.clear();
}

int Open(const char* name, Access access, Handle& handle) {
  HostName host;
  int code = ResolveExisting(name, host);
  if (code != kOk) return Report(code);
  bool writing = access == Access::kReadWrite;
  return Report(OpenHost(host.path, writing ? O_RDWR | O_NOFOLLOW : O_RDONLY, writing, handle));
}

int Create(const char* name, Handle& handle) {
  Path full;
  HostName host;
  int code = ResolveToMake(name, kOk, full, host);
  if (code != kOk) return code;
  struct stat st;
  if (host.exists && (code = EntryOf(host, st)) != kOk) return Report(code);
  if (host.exists && S_ISDIR(st.st_mode)) return Report(kAccessDenied);
  if (host.exists && S_ISLNK(st.st_mode)) return Report(kSymbolicLink);
  if (host.exists && !S_ISREG(st.st_mode)) return Report(kNotAFile);
  if (host.exists && ReadOnly(st)) return Report(kAccessDenied);
  return Report(OpenHost(host.path, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW, true, handle));
}

int CreateNew(const char* name, Handle& handle) {
  Path full;
  HostName host;
  if (int code = ResolveToMake(name, kFileExists, full, host); code != kOk) return code;
  return Report(OpenHost(host.path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, true, handle));
}

int CreateTemporary(const char* directory, Path& name, Handle& handle) {
  Path full;
  HostName host;
  int code = Resolve(directory[0] == 0 ? "." : directory, full, host);
  if (code != kOk) return Report(code);
  if (!host.exists) return Report(kPathNotFound);
  return Report(CreateUnderFreeName(full, static_cast<unsigned long>(getpid()), name, [&](const Path&, const char* temporary) {
    std::string namesake;
    int look = LookUp(host.path, temporary, true, namesake);
    if (look == kOk || look == kAmbiguousName) return kFileExists;  // taken, in some case
    if (look != kFileNotFound) return look;
    // Nobody reads a temporary file before it is committed: its writes are
    // gathered, and one that fails shows by the time Commit answers.
    int made = OpenHost(Join(host.path, temporary), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, true, handle, true);
    if (made == kOk) made_by_this_run.insert(temporary);
    return made;
  }));
}

int ClearLeftovers(const char* directory) {
  Path full;
  HostName host;
  int code = Resolve(directory[0] == 0 ? "." : directory, full, host);
  if (code != kOk) return Report(code);
  if (!host.exists) return Report(kPathNotFound);
  ClearLeftoversIn(host.path);
  return kOk;
}

int FindLeftovers(const char* directory, bool& found) {
  Path full;
  HostName host;
  found = false;
  int code = Resolve(directory[0] == 0 ? "." : directory, full, host);
  if (code != kOk) return Report(code);
  if (!host.exists) return Report(kPathNotFound);
  found = ClearLeftoversIn(host.path, false);
  return kOk;
}

int Read(Handle handle, void* buffer, uint16_t count, uint16_t& moved) {
  moved = 0;
  BufferedFile* file = FileOf(handle);
  if (file == nullptr) return Report(kInvalidHandle);
  char* bytes = static_cast<char*>(buffer);
  while (moved < count) {
    ssize_t n = ReadSome(*file, bytes + moved, count - moved);
    if (n < 0) return Report(errno == EIO ? kReadFault : ErrorOf(errno));
    if (n == 0) break;  // end of file
    moved = static_cast<uint16_t>(moved + n);
  }
  return kOk;
}

int Write(Handle handle, const void* buffer, uint16_t count, uint16_t& moved) {
  moved = 0;
  BufferedFile* file = FileOf(handle);
  if (file == nullptr) return Report(kInvalidHandle);
  if (count == 0) {  // cuts the file at the position, as DOS does
    off_t at = Settle(*file) == 0 ? host::Seek(file->fd, 0, SEEK_CUR) : -1;
    if (at < 0 || host::Truncate(file->fd, at) != 0)
      return Report(errno == EINVAL || errno == EBADF ? kAccessDenied : ErrorOf(errno));
    return kOk;
  }
  const char* bytes = static_cast<const char*>(buffer);
  int short_because = kDiskFull;
  while (moved < count) {
    ssize_t n = WriteSome(*file, bytes + moved, count - moved);
    if (n < 0 && errno == EINTR) continue;
    // A full disk or the file size limit: DOS reports the short count only.
    if (n < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
      short_because = ErrorOf(errno);
      break;
    }
    if (n < 0) return Report(WriteFailure(errno));
    if (n == 0) break;
    moved = static_cast<uint16_t>(moved + n);
  }
  if (moved < count) Report(short_because);
  return kOk;
}

int Seek(Handle handle, uint32_t position) {
  BufferedFile* file = FileOf(handle);
  if (file == nullptr) return Report(kInvalidHandle);
  if (Flush(*file) != 0) return Report(WriteFailure(errno));
  Forget(*file);
  return host::Seek(file->fd, static_cast<off_t>(position), SEEK_SET) < 0 ? Report(ErrorOf(errno))
                                                                          : kOk;
}

int FileSize(Handle handle, uint32_t& size) {
  BufferedFile* file = FileOf(handle);
  if (file == nullptr) return Report(kInvalidHandle);
  if (Flush(*file) != 0) return Report(WriteFailure(errno));
  struct stat st;
  if (host::Fstat(file->fd, &st) != 0) return Report(ErrorOf(errno));
  size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
  return kOk;
}

int Commit(Handle handle) {
  BufferedFile* file = FileOf(handle);
  if (file == nullptr) return Report(kInvalidHandle);
  if (Flush(*file) != 0) return Report(WriteFailure(errno));
  if (host::Fsync(file->fd) != 0 && errno != EINVAL) return Report(ErrorOf(errno));
  return kOk;
}

// The descriptor is released whatever fails: a write gathered that the
// host refuses now, or the close itself.
int Close(Handle handle) {
  BufferedFile* file = FileOf(handle);
  if (file == nullptr) return Report(kInvalidHandle);
  int code = Flush(*file) == 0 ? kOk : WriteFailure(errno);
  int fd = file->fd;
  file->fd = -1;
  Forget(*file);
  if (host::Close(fd) != 0 && code == kOk) code = ErrorOf(errno);
  return Report(code);
}

int Erase(const char* name) {
  HostName host;
  int code = ResolveExisting(name, host);
  if (code != kOk) return Report(code);
  struct stat st;
  if ((code = EntryOf(host, st)) != kOk) return Report(code);
  if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && ReadOnly(st))) return Report(kAccessDenied);
  return host::Unlink(host.path.c_str()) == 0 ? kOk : Report(ErrorOf(errno));
}

int MayErase(const char* name) {
  HostName host;
  int code = ResolveExisting(name, host);
  if (code != kOk) return Report(code);
  struct stat st, dir;
  if ((code = EntryOf(host, st)) != kOk) return Report(code);
  if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && ReadOnly(st))) return Report(kAccessDenied);
  std::string folder = host.path.substr(0, host.path.find_last_of('/') + 1);
  if (host::Stat(folder.c_str(), &dir) != 0) return Report(ErrorOf(errno));
  // Removing an entry needs write and search rights on its directory; in a
  // sticky directory only the file's or the directory's owner may.
  uid_t me = geteuid();
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return Report(ErrorOf(errno));
  if ((dir.st_mode & S_ISVTX) != 0 && me != 0 && me != st.st_uid && me != dir.st_uid)
    return Report(kAccessDenied);
  return kOk;
}

int MakeDirectory(const char* name) {
  Path full;
  HostName host;
  if (int code = ResolveToMake(name, kAccessDenied, full, host); code != kOk) return code;
  return host::MakeDir(host.path.c_str(), 0777) == 0 ? kOk : Report(ErrorOf(errno));
}

int GetAttributes(const char* name, uint8_t& attributes) {
  HostName host;
  int code = ResolveExisting(name, host);
  if (code != kOk) return Report(code);
  struct stat st;
  if (StatusOf(host, st) != 0) return Report(ErrorOf(errno));
  attributes = S_ISDIR(st.st_mode) ? kDirectory : kArchive;
  if (ReadOnly(st)) attributes |= kReadOnly;
  return kOk;
}

int ReplaceFile(const char* source, const char* target) {
  HostName from, to;
  int code = ResolveRename(source, target, from, to);
  if (code != kOk) return Report(code);
  struct stat st;
  if (to.exists && (code = EntryOf(to, st)) != kOk) return Report(code);
  if (to.exists && S_ISDIR(st.st_mode)) return Report(kAccessDenied);
  if (to.exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return Report(kNotAFile);
  if (to.exists && S_ISREG(st.st_mode) && ReadOnly(st)) return Report(kAccessDenied);
  return host::Rename(from.path.c_str(), to.path.c_str()) == 0 ? kOk : Report(ErrorOf(errno));
}

int CommitDirectory(const char* name) {
  int fd = -1;
  int code = OpenDirectory(name, fd);
  if (code != kOk) return Report(code);
  code = host::Fsync(fd) == 0 || errno == EINVAL ? kOk : ErrorOf(errno);
  close(fd);
  return Report(code);
}

int SameFile(const char* a, const char* b, bool& same) {
  HostName host_a, host_b;
  int code = ResolveExisting(a, host_a);
  if (code == kOk) code = ResolveExisting(b, host_b);
  if (code != kOk) return Report(code);
  struct stat st_a, st_b;
  if (StatusOf(host_a, st_a) != 0 || StatusOf(host_b, st_b) != 0)
    return Report(ErrorOf(errno));
  same = st_a.st_dev == st_b.st_dev && st_a.st_ino == st_b.st_ino;
  return kOk;
}

int LockDirectory(const char* name, Handle& lock) {
  int fd = -1;
  int code = OpenDirectory(name, fd);
  if (code != kOk) return Report(code);
  if (host::Lock(fd, LOCK_EX | LOCK_NB) != 0) {
    code = ErrorOf(errno);
    close(fd);
    return Report(code);
  }
  return Report(AddHandle(fd, lock));
}

int Unlock(Handle lock) { return Close(lock); }

}  // namespace dos
