// Host side of the DOS file services. A drive table maps drive letters to
// host directories. Names are found without case, component by component,
// the way DOS emulators find them, so TOLVANE.CFG opens tolvane.cfg; a name
// that does not exist yet is made in upper case, as DOS makes it. DOS handles
// are small numbers from 5 on, each standing for one host file descriptor.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dos.h"
#include "dos_host.h"
#include "dos_names.h"

namespace dos {
namespace {

using DriveTable = std::array<std::string, 26>;  // host root per letter; empty: unmapped

DriveTable roots;
CurrentDirs current;

constexpr Handle kFirstHandle = 5;
constexpr int kHandleCount = 64;
std::array<int, kHandleCount> host_fds = [] {
  std::array<int, kHandleCount> fds;
  fds.fill(-1);
  return fds;
}();

// ---- Host files and directories ----

std::string Join(const std::string& dir, const std::string& name) {
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool StatOf(const std::string& path, struct stat& st) { return stat(path.c_str(), &st) == 0; }

bool IsDirectory(const std::string& path) {
  struct stat st;
  return StatOf(path, st) && S_ISDIR(st.st_mode);
}

// DOS's read-only attribute is the owner's write bit. It is tested here
// rather than left to open(2), which lets root write anything.
bool IsReadOnly(const std::string& path) {
  struct stat st;
  return StatOf(path, st) && (st.st_mode & S_IWUSR) == 0;
}

// The entry of dir whose name equals name without case; empty when none.
// Among several, the first in byte order: DOS names come in upper case, and
// upper case sorts first, so the entry spelt exactly as DOS spells it wins.
std::string FindEntry(const std::string& dir, const char* name) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return {};
  std::string found;
  while (const dirent* e = readdir(d)) {
    std::string entry = e->d_name;
    if (entry == "." || entry == ".." || !SameName(entry.c_str(), name)) continue;
    if (found.empty() || entry < found) found = entry;
  }
  closedir(d);
  return found;
}

// True when some entry of dir matches the pattern and the mask admits it:
// files always, directories only with the directory bit.
bool AnyEntryMatches(const std::string& dir, const char* pattern, uint8_t mask) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return false;
  bool found = false;
  while (const dirent* e = readdir(d)) {
    std::string entry = e->d_name;
    if (entry == "." || entry == ".." || !MatchesPattern(pattern, entry.c_str())) continue;
    struct stat st;
    if (!StatOf(Join(dir, entry), st)) continue;
    if (!S_ISDIR(st.st_mode) || (mask & kDirectory) != 0) {
      found = true;
      break;
    }
  }
  closedir(d);
  return found;
}

int ErrorOf(int err) {
  switch (err) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    default: return kAccessDenied;
  }
}

// ---- From DOS names to host paths ----

// Where a full DOS name lies on the host. Components that could not be
// looked up keep their DOS spelling.
struct HostName {
  std::string path;
  bool exists = false;  // the last component was found
};

// kInvalidDrive when the drive is unmapped, kPathNotFound when a directory
// on the way is missing or is a file.
int ToHost(const Path& full, HostName& host) {
  const std::string& root = roots[full[0] - 'A'];
  if (root.empty()) return kInvalidDrive;
  host.path = root;
  host.exists = IsDirectory(root);
  int code = kOk;
  const char* p = full.text + 3;
  while (*p != 0) {
    const char* end = p;
    while (*end != 0 && *end != '\\') ++end;
    std::string component(p, end);
    if (code == kOk && !IsDirectory(host.path)) code = kPathNotFound;
    std::string entry = code == kOk ? FindEntry(host.path, component.c_str()) : "";
    host.exists = !entry.empty();
    host.path = Join(host.path, host.exists ? entry : component);
    p = *end != 0 ? end + 1 : end;
  }
  return code;
}

int Resolve(const char* name, Path& full, HostName& host) {
  int code = FullName(name, current, full);
  return code != kOk ? code : ToHost(full, host);
}

// Resolves a name that must name one entry; a pattern gives wildcard_error.
int ResolvePlain(const char* name, int wildcard_error, Path& full, HostName& host) {
  return HasWildcards(name) ? wildcard_error : Resolve(name, full, host);
}

// ---- Handles ----

int AddHandle(int fd, Handle& handle) {
  for (int i = 0; i < kHandleCount; ++i) {
    if (host_fds[i] >= 0) continue;
    host_fds[i] = fd;
    handle = static_cast<Handle>(kFirstHandle + i);
    return kOk;
  }
  close(fd);
  return kTooManyOpenFiles;
}

// The host descriptor of an open handle, or -1.
int FdOf(Handle handle) {
  int i = handle - kFirstHandle;
  return (i >= 0 && i < kHandleCount) ? host_fds[i] : -1;
}

int OpenHost(const std::string& path, int flags, Handle& handle) {
  int fd = open(path.c_str(), flags | O_CLOEXEC, 0666);
  return fd < 0 ? ErrorOf(errno) : AddHandle(fd, handle);
}

// ---- The drive table ----

bool OnRoot(const std::string& root, const std::string& path) {
  if (root == "/") return path[0] == '/';
  return path == root || path.compare(0, root.size() + 1, root + "/") == 0;
}

// The host directory in its canonical form, so that it compares with the
// working directory the system reports; as written when it does not exist.
std::string CanonicalDir(const std::string& dir) {
  if (char* real = realpath(dir.c_str(), nullptr)) {
    std::string result = real;
    free(real);
    return result;
  }
  std::string result = dir;
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

// One "C=/path" entry.
bool ParseDrive(const std::string& entry, DriveTable& table) {
  if (entry.size() < 3 || entry[1] != '=' || entry[2] != '/') return false;
  char letter = entry[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (!IsDriveLetter(letter)) return false;
  table[letter - 'A'] = CanonicalDir(entry.substr(2));
  return true;
}

bool ParseDrives(const char* text, DriveTable& table, std::string& message) {
  table = {};
  if (text == nullptr || *text == 0) {
    table['C' - 'A'] = "/";
    return true;
  }
  std::string all = text;
  for (size_t start = 0; start <= all.size();) {
    size_t end = all.find(';', start);
    if (end == std::string::npos) end = all.size();
    std::string entry = all.substr(start, end - start);
    start = end + 1;
    if (entry.empty() || ParseDrive(entry, table)) continue;
    message = "TOLVANE_DRIVES: \"" + entry +
              "\" maps no drive; write the drives as C=/host/dir, separated by ;";
    return false;
  }
  return true;
}

// The drive whose root holds the directory; the longest root wins.
int DriveHolding(const DriveTable& table, const std::string& dir) {
  int best = -1;
  for (int i = 0; i < 26; ++i) {
    if (table[i].empty() || !OnRoot(table[i], dir)) continue;
    if (best < 0 || table[i].size() > table[best].size()) best = i;
  }
  return best;
}

}  // namespace

bool InitDrives(const char* drives, const std::string& host_cwd, std::string& message) {
  DriveTable table;
  if (!ParseDrives(drives, table, message)) return false;
  int drive = host_cwd.empty() ? -1 : DriveHolding(table, host_cwd);
  if (drive < 0) {
    message = "the current directory " + host_cwd +
              " lies on no DOS drive; map a drive to it or above it in TOLVANE_DRIVES"
              " (as C=/host/dir)";
    return false;
  }
  CurrentDirs dirs;
  dirs.drive = static_cast<char>('A' + drive);
  std::string dos_cwd = std::string(1, dirs.drive) + ":/" + host_cwd.substr(table[drive].size());
  Path full;
  if (FullName(dos_cwd.c_str(), dirs, full) != kOk) {
    message = "the current directory " + host_cwd + " is too long for a DOS path";
    return false;
  }
  dirs.DirOf(dirs.drive).Assign(full.text + 2, full.length - 2);
  roots = table;
  current = dirs;
  return true;
}

std::string HostPath(const char* dos_name) {
  Path full;
  HostName host;
  if (FullName(dos_name, current, full) != kOk) return {};
  return ToHost(full, host) == kInvalidDrive ? std::string() : host.path;
}

int FindFirst(const char* name, uint8_t attribute_mask) {
  Path full, dir, last;
  HostName host;
  if (name[0] == 0) return kFileNotFound;
  int code = FullName(name, current, full);
  if (code != kOk) return code;
  SplitFullName(full, dir, last);
  if (HasWildcards(dir.CStr())) return kPathNotFound;
  code = ToHost(dir, host);
  if (code != kOk) return code;
  if (!host.exists || !IsDirectory(host.path)) return kPathNotFound;
  bool wild = HasWildcards(last.CStr());
  if (!last.Empty() && AnyEntryMatches(host.path, last.CStr(), attribute_mask)) return kOk;
  return wild ? kNoMoreFiles : kFileNotFound;  // a root has no entry of its own
}

int Open(const char* name, Access access, Handle& handle) {
  Path full;
  HostName host;
  int code = ResolvePlain(name, kFileNotFound, full, host);
  if (code != kOk) return code;
  if (!host.exists) return kFileNotFound;
  bool read_write = access == Access::kReadWrite;
  if (IsDirectory(host.path) || (read_write && IsReadOnly(host.path))) return kAccessDenied;
  return OpenHost(host.path, read_write ? O_RDWR : O_RDONLY, handle);
}

int Create(const char* name, Handle& handle) {
  Path full;
  HostName host;
  int code = ResolvePlain(name, kPathNotFound, full, host);
  if (code != kOk) return code;
  if (host.exists && (IsDirectory(host.path) || IsReadOnly(host.path))) return kAccessDenied;
  return OpenHost(host.path, O_RDWR | O_CREAT | O_TRUNC, handle);
}

int Read(Handle handle, void* buffer, uint16_t count, uint16_t& moved) {
  moved = 0;
  int fd = FdOf(handle);
  if (fd < 0) return kInvalidHandle;
  char* bytes = static_cast<char*>(buffer);
  while (moved < count) {
    ssize_t n = read(fd, bytes + moved, count - moved);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return kReadFault;
    if (n == 0) break;  // end of file
    moved = static_cast<uint16_t>(moved + n);
  }
  return kOk;
}

int Write(Handle handle, const void* buffer, uint16_t count, uint16_t& moved) {
  moved = 0;
  int fd = FdOf(handle);
  if (fd < 0) return kInvalidHandle;
  const char* bytes = static_cast<const char*>(buffer);
  while (moved < count) {
    ssize_t n = write(fd, bytes + moved, count - moved);
    if (n < 0 && errno == EINTR) continue;
    // A full disk or the file size limit: DOS reports the short count only.
    if (n < 0 && (errno == ENOSPC || errno == EFBIG)) break;
    if (n < 0) return errno == EBADF ? kAccessDenied : kWriteFault;
    if (n == 0) break;
    moved = static_cast<uint16_t>(moved + n);
  }
  return kOk;
}

int Seek(Handle handle, uint32_t position) {
  int fd = FdOf(handle);
  if (fd < 0) return kInvalidHandle;
  return lseek(fd, static_cast<off_t>(position), SEEK_SET) < 0 ? kAccessDenied : kOk;
}

int FileSize(Handle handle, uint32_t& size) {
  int fd = FdOf(handle);
  if (fd < 0) return kInvalidHandle;
  struct stat st;
  if (fstat(fd, &st) != 0) return kReadFault;
  size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
  return kOk;
}

int Close(Handle handle) {
  int fd = FdOf(handle);
  if (fd < 0) return kInvalidHandle;
  host_fds[handle - kFirstHandle] = -1;
  return close(fd) == 0 ? kOk : kWriteFault;
}

int Erase(const char* name) {
  Path full;
  HostName host;
  int code = ResolvePlain(name, kFileNotFound, full, host);
  if (code != kOk) return code;
  if (!host.exists) return kFileNotFound;
  if (IsDirectory(host.path) || IsReadOnly(host.path)) return kAccessDenied;
  return unlink(host.path.c_str()) == 0 ? kOk : ErrorOf(errno);
}

int MakeDirectory(const char* name) {
  Path full;
  HostName host;
  int code = ResolvePlain(name, kPathNotFound, full, host);
  if (code != kOk) return code;
  if (host.exists) return kAccessDenied;
  return mkdir(host.path.c_str(), 0777) == 0 ? kOk : ErrorOf(errno);
}

int ChangeDirectory(const char* name) {
  Path full;
  HostName host;
  if (name[0] == 0) return kPathNotFound;
  int code = ResolvePlain(name, kPathNotFound, full, host);
  if (code != kOk) return code;
  if (!host.exists || !IsDirectory(host.path)) return kPathNotFound;
  current.drive = full[0];
  current.DirOf(full[0]).Assign(full.text + 2, full.length - 2);
  return kOk;
}

int GetCurrentDirectory(Path& path) {
  const Path& dir = current.DirOf(current.drive);
  path.Clear();
  path.Append(current.drive);
  path.Append(':');
  if (dir.Empty()) {
    path.Append('\\');
  } else {
    path.Append(dir);
  }
  return kOk;
}

int ReplaceFile(const char* source, const char* target) {
  Path full_source, full_target;
  HostName from, to;
  if (HasWildcards(source) || HasWildcards(target)) return kFileNotFound;
  int code = Resolve(source, full_source, from);
  if (code != kOk) return code;
  if (!from.exists) return kFileNotFound;
  if (IsDirectory(from.path)) return kAccessDenied;
  code = Resolve(target, full_target, to);
  if (code != kOk) return code;
  if (to.exists && (IsDirectory(to.path) || IsReadOnly(to.path))) return kAccessDenied;
  return rename(from.path.c_str(), to.path.c_str()) == 0 ? kOk : ErrorOf(errno);
}

}  // namespace dos
