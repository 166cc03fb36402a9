// Host side of the DOS file services. A drive table maps drive letters to
// host directories. Names are found without case, component by component,
// the way DOS emulators find them, so TOLVANE.CFG opens tolvane.cfg; a name
// that does not exist yet is made in upper case, as DOS makes it.
//
// A DOS name never leads to a namesake: the current directory is the host
// directory the program was started in (or changed into), whatever its
// case, and names below it are found in it. Elsewhere a name that fits
// several entries differing only in case is the one spelt exactly as DOS
// spells it, and when none is, the lookup fails and names them.
//
// DOS handles are small numbers from 5 on, each standing for one host file
// descriptor. Every system call goes through host_calls_posix, where tests
// can make any one of them fail.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "cp437.h"
#include "dos.h"
#include "dos_host.h"
#include "dos_names.h"
#include "host_calls_posix.h"

namespace dos {
namespace {

using Parts = std::vector<std::string>;
using DriveTable = std::array<std::string, 26>;  // host root per letter; empty: unmapped

DriveTable roots;
CurrentDirs current;
// For each drive, the host spelling of each component of its current
// directory, one for one with the DOS components.
std::array<Parts, 26> current_host;

constexpr Handle kFirstHandle = 5;
constexpr int kHandleCount = 64;
std::array<int, kHandleCount> host_fds = [] {
  std::array<int, kHandleCount> fds;
  fds.fill(-1);
  return fds;
}();

int last_error = kOk;
std::string host_error_text;  // code page 437, for kAmbiguousName and kHostError

int Report(int code) {
  if (code != kOk) last_error = code;
  return code;
}

// ---- Host errors ----

// The DOS code for a host error; kHostError keeps the host's own words.
int ErrorOf(int err) {
  switch (err) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR: return kAccessDenied;
    case ENOMEM: return kInsufficientMemory;
    case EXDEV: return kNotSameDevice;
    case EROFS: return kWriteProtected;
    case EIO: return kGeneralFailure;
    case EBUSY:
    case ETXTBSY: return kSharingViolation;
    case EWOULDBLOCK: return kLockViolation;
    case ENOSPC:
    case EDQUOT: return kDiskFull;
    case EEXIST: return kFileExists;
    case EFBIG: return kFileTooLarge;
    case ELOOP: return kSymbolicLink;
    case ENXIO:
    case ENODEV: return kNotAFile;
    default:
      host_error_text = std::strerror(err);
      return kHostError;
  }
}

// A host name in code page 437 for a message: UTF-8 characters that the code
// page has become their byte, anything else a question mark.
std::string ForMessage(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size();) {
    auto lead = static_cast<unsigned char>(name[i]);
    int more = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    char32_t c = more == 0 ? lead : lead & (0x3F >> (more > 0 ? more : 0));
    size_t next = i + 1;
    for (int k = 0; k < more && next < name.size(); ++k, ++next)
      c = (c << 6) | (static_cast<unsigned char>(name[next]) & 0x3F);
    uint8_t byte = '?';
    if (more < 0 || !cp437::FromUnicode(c, byte) || byte < 0x20) byte = '?';
    out += static_cast<char>(byte);
    i = next;
  }
  return out;
}

int Ambiguous(const std::string& a, const std::string& b) {
  host_error_text = ForMessage(a) + " and " + ForMessage(b) +
                    " both answer to that name, and DOS cannot tell them apart; rename one";
  return kAmbiguousName;
}

// ---- Host files and directories ----

std::string Join(const std::string& dir, const std::string& name) {
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Calls visit with each entry of dir but . and .., until it returns false.
// kPathNotFound when dir is not there or no directory; any other failure to
// read it is the host's error, never the end of the entries.
template <typename Visit>
int ForEachEntry(const std::string& dir, Visit visit) {
  DIR* d = host::OpenDir(dir.c_str());
  if (d == nullptr) return errno == ENOENT || errno == ENOTDIR ? kPathNotFound : ErrorOf(errno);
  int code = kOk;
  for (;;) {
    const dirent* e = host::ReadDir(d);
    if (e == nullptr) {
      if (errno != 0) code = ErrorOf(errno);
      break;
    }
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (!visit(name, e->d_type, code)) break;
  }
  host::CloseDir(d);
  return code;
}

// The entry of dir that the DOS name stands for. With `strict`, a name that
// fits several entries is ambiguous even when one is spelt exactly so.
int LookUp(const std::string& dir, const char* name, bool strict, std::string& entry) {
  std::string first, second;
  bool exact = false;
  int code = ForEachEntry(dir, [&](const std::string& found, unsigned char, int&) {
    if (!SameName(found.c_str(), name)) return true;
    if (found == name && !strict) {
      exact = true;
      first = found;
      return false;
    }
    (first.empty() ? first : second) = found;
    return true;
  });
  if (code != kOk) return code;
  if (first.empty()) return kFileNotFound;
  if (!second.empty() && !exact) return Ambiguous(first, second);
  entry = first;
  return kOk;
}

// Where a full DOS name lies on the host.
struct HostName {
  std::string path;
  Parts parts;          // host spelling of each component below the root
  bool exists = false;  // the last component was found
};

// Splits the components of a full name ("C:\A\B" gives A and B).
Parts Components(const char* full) {
  Parts parts;
  const char* p = full + 3;
  while (*p != 0) {
    const char* end = p;
    while (*end != 0 && *end != '\\') ++end;
    parts.emplace_back(p, end);
    p = *end != 0 ? end + 1 : end;
  }
  return parts;
}

// kInvalidDrive when the drive is unmapped, kPathNotFound when a directory
// on the way is missing or is a file. Components shared with the drive's
// current directory are taken as the host spells them there.
int ToHost(const Path& full, HostName& host, bool strict = false) {
  int drive = full[0] - 'A';
  const std::string& root = roots[drive];
  if (root.empty()) return kInvalidDrive;
  Parts dos_parts = Components(full.CStr());
  Path here;
  here.Assign(full.text, 2);
  here.Append(current.DirOf(full[0]));
  Parts current_parts = Components(here.length > 2 ? here.CStr() : "C:\\");
  const Parts& current_spelling = current_host[drive];
  host.path = root;
  host.parts.clear();
  host.exists = true;
  bool following = !strict;
  for (size_t i = 0; i < dos_parts.size(); ++i) {
    std::string entry;
    following = following && i < current_parts.size() && i < current_spelling.size() &&
                dos_parts[i] == current_parts[i];
    int code = following ? kOk : LookUp(host.path, dos_parts[i].c_str(), strict, entry);
    if (following) entry = current_spelling[i];
    bool last = i + 1 == dos_parts.size();
    if (code == kFileNotFound && last) {
      host.exists = false;
      entry = dos_parts[i];
    } else if (code == kFileNotFound) {
      return kPathNotFound;
    } else if (code != kOk) {
      return code;
    }
    host.parts.push_back(entry);
    host.path = Join(host.path, entry);
  }
  return kOk;
}

int Resolve(const char* name, Path& full, HostName& host) {
  int code = FullName(name, current, full);
  return code != kOk ? code : ToHost(full, host);
}

// Opens the directory a DOS name ("" for the current one) stands for.
int OpenDirectory(const char* name, int& fd) {
  Path full;
  HostName host;
  int code = Resolve(name[0] == 0 ? "." : name, full, host);
  if (code != kOk) return code;
  if (!host.exists) return kPathNotFound;
  fd = host::Open(host.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return fd < 0 ? ErrorOf(errno) : kOk;
}

// Resolves a name that must name one entry; a pattern gives wildcard_error.
int ResolvePlain(const char* name, int wildcard_error, Path& full, HostName& host) {
  if (name[0] == 0) return kFileNotFound;
  return HasWildcards(name) ? wildcard_error : Resolve(name, full, host);
}

// The entry's own type and mode, not those of what a link points to.
int EntryOf(const std::string& path, struct stat& st) {
  return host::Lstat(path.c_str(), &st) == 0 ? kOk : ErrorOf(errno);
}

bool ReadOnly(const struct stat& st) { return (st.st_mode & S_IWUSR) == 0; }

// True in found when some entry of dir matches the pattern and the mask
// admits it: files always, directories only with the directory bit.
int AnyEntryMatches(const std::string& dir, const char* pattern, uint8_t mask, bool& found) {
  found = false;
  return ForEachEntry(dir, [&](const std::string& entry, unsigned char type, int& code) {
    if (!MatchesPattern(pattern, entry.c_str())) return true;
    bool directory = type == DT_DIR;
    if ((mask & kDirectory) == 0 && type != DT_REG && type != DT_DIR) {
      struct stat st;
      if (host::Stat(Join(dir, entry).c_str(), &st) != 0) {
        if (errno == ENOENT) return true;  // a link to nothing
        code = ErrorOf(errno);
        return false;
      }
      directory = S_ISDIR(st.st_mode);
    }
    if (directory && (mask & kDirectory) == 0) return true;
    found = true;
    return false;
  });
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

// Opens a host file as a DOS file: plain files only, and never waiting on a
// pipe or a device while it opens.
int OpenHost(const std::string& path, int flags, bool writing, Handle& handle) {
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
  return AddHandle(fd, handle);
}

// ---- Temporary files ----

constexpr char kTemporaryPrefix[] = "~TL";

std::string Base36(unsigned long value, int digits) {
  std::string text(digits, '0');
  for (int i = digits - 1; i >= 0; --i, value /= 36)
    text[i] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[value % 36];
  return text;
}

// "~TL" and five digits of the process number, then ".$" and two of a count:
// a DOS name that no other running program makes.
std::string TemporaryName(unsigned count) {
  return kTemporaryPrefix + Base36(static_cast<unsigned long>(getpid()), 5) + ".$" +
         Base36(count, 2);
}

// The process that made a temporary file, or 0 when the name is none of ours.
pid_t MakerOf(const std::string& name) {
  if (name.size() != 12 || name.compare(0, 3, kTemporaryPrefix) != 0 || name.compare(8, 2, ".$") != 0)
    return 0;
  pid_t pid = 0;
  for (int i = 3; i < 8; ++i) {
    const char* digit = std::strchr("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", name[i]);
    if (digit == nullptr || name[i] == 0) return 0;
    pid = pid * 36 + static_cast<pid_t>(digit - "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  }
  return pid;
}

// Removes the temporary files that runs killed before they could tidy up
// left in dir: those whose maker no longer runs. Once per directory a run.
void ClearLeftovers(const std::string& dir) {
  static std::set<std::string> cleared;
  if (!cleared.insert(dir).second) return;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return;
  while (const dirent* e = readdir(d)) {
    pid_t maker = MakerOf(e->d_name);
    if (maker <= 0 || maker == getpid() || kill(maker, 0) == 0 || errno != ESRCH) continue;
    struct stat st;
    std::string path = Join(dir, e->d_name);
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(path.c_str());
  }
  closedir(d);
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

// The components of a host path below a root ("/a/b" gives a and b).
Parts HostComponents(const std::string& relative) {
  Parts parts;
  size_t start = 0;
  while (start < relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    if (end > start) parts.push_back(relative.substr(start, end - start));
    start = end + 1;
  }
  return parts;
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
  Parts spelling = HostComponents(host_cwd.substr(table[drive] == "/" ? 0 : table[drive].size()));
  for (const std::string& part : spelling) {
    if (part.find('\\') == std::string::npos && part != "." && part != "..") continue;
    message = "the current directory " + host_cwd + " holds the name \"" + part +
              "\", which DOS cannot name";
    return false;
  }
  CurrentDirs dirs;
  dirs.drive = static_cast<char>('A' + drive);
  std::string dos_cwd = std::string(1, dirs.drive) + ":";
  for (const std::string& part : spelling) dos_cwd += "\\" + part;
  Path full;
  if (FullName(dos_cwd.c_str(), dirs, full) != kOk || dos_cwd.size() > Path::kMax) {
    message = "the current directory " + host_cwd + " is too long for a DOS path";
    return false;
  }
  dirs.DirOf(dirs.drive).Assign(full.text + 2, full.length - 2);
  roots = table;
  current = dirs;
  for (Parts& parts : current_host) parts.clear();
  current_host[drive] = spelling;
  return true;
}

std::string HostPath(const char* dos_name) {
  Path full;
  HostName host;
  if (FullName(dos_name, current, full) != kOk) return {};
  return ToHost(full, host) == kOk ? host.path : std::string();
}

void CloseAllHandles() {
  for (int& fd : host_fds) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

const char* HostErrorText(int) { return host_error_text.c_str(); }

void CurrentHostFolder(Path& folder) {
  int drive = current.drive - 'A';
  std::string path = roots[drive];
  for (const std::string& part : current_host[drive]) path = Join(path, part);
  folder = ForMessage(path).c_str();
}

int LastError() { return last_error; }

int FindFirst(const char* name, uint8_t attribute_mask) {
  Path full, dir, last;
  HostName host;
  if (name[0] == 0) return kFileNotFound;
  int code = FullName(name, current, full);
  if (code != kOk) return Report(code);
  SplitFullName(full, dir, last);
  if (HasWildcards(dir.CStr())) return Report(kPathNotFound);
  code = ToHost(dir, host);
  if (code != kOk) return Report(code);
  if (!host.exists) return Report(kPathNotFound);
  if (last.Empty()) return Report(kFileNotFound);  // a root has no entry of its own
  bool found = false;
  if (HasWildcards(last.CStr())) {
    code = AnyEntryMatches(host.path, last.CStr(), attribute_mask, found);
    return Report(code != kOk ? code : found ? kOk : kNoMoreFiles);
  }
  std::string entry;
  code = LookUp(host.path, last.CStr(), false, entry);
  if (code != kOk || (attribute_mask & kDirectory) != 0) return Report(code);
  struct stat st;
  if (host::Stat(Join(host.path, entry).c_str(), &st) != 0)
    return Report(errno == ENOENT ? kFileNotFound : ErrorOf(errno));
  return Report(S_ISDIR(st.st_mode) ? kFileNotFound : kOk);
}

int Open(const char* name, Access access, Handle& handle) {
  Path full;
  HostName host;
  int code = ResolvePlain(name, kFileNotFound, full, host);
  if (code != kOk) return Report(code);
  if (!host.exists) return Report(kFileNotFound);
  bool writing = access == Access::kReadWrite;
  return Report(OpenHost(host.path, writing ? O_RDWR | O_NOFOLLOW : O_RDONLY, writing, handle));
}

int Create(const char* name, Handle& handle) {
  Path full;
  HostName host;
  int code = ResolvePlain(name, kPathNotFound, full, host);
  if (code != kOk) return Report(code);
  struct stat st;
  if (host.exists && (code = EntryOf(host.path, st)) != kOk) return Report(code);
  if (host.exists && S_ISDIR(st.st_mode)) return Report(kAccessDenied);
  if (host.exists && S_ISLNK(st.st_mode)) return Report(kSymbolicLink);
  if (host.exists && !S_ISREG(st.st_mode)) return Report(kNotAFile);
  if (host.exists && ReadOnly(st)) return Report(kAccessDenied);
  return Report(OpenHost(host.path, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW, true, handle));
}

int CreateNew(const char* name, Handle& handle) {
  Path full;
  HostName host;
  int code = ResolvePlain(name, kPathNotFound, full, host);
  if (code != kOk) return Report(code);
  if (host.exists) return Report(kFileExists);
  return Report(OpenHost(host.path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, true, handle));
}

int CreateTemporary(const char* directory, Path& name, Handle& handle) {
  Path full;
  HostName host;
  int code = Resolve(directory[0] == 0 ? "." : directory, full, host);
  if (code != kOk) return Report(code);
  if (!host.exists) return Report(kPathNotFound);
  ClearLeftovers(host.path);
  for (unsigned count = 0; count < 36 * 36; ++count) {
    std::string temporary = TemporaryName(count);
    std::string namesake;
    code = LookUp(host.path, temporary.c_str(), true, namesake);
    if (code == kOk || code == kAmbiguousName) continue;  // taken, in some case
    if (code != kFileNotFound) return Report(code);
    code = OpenHost(Join(host.path, temporary), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, true, handle);
    if (code == kFileExists) continue;
    if (code == kOk) {
      name = full;
      if (name.text[name.length - 1] != '\\') name.Append('\\');
      name.Append(temporary.c_str());
    }
    return Report(code);
  }
  return Report(kFileExists);
}

int Read(Handle handle, void* buffer, uint16_t count, uint16_t& moved) {
  moved = 0;
  int fd = FdOf(handle);
  if (fd < 0) return Report(kInvalidHandle);
  char* bytes = static_cast<char*>(buffer);
  while (moved < count) {
    ssize_t n = host::Read(fd, bytes + moved, count - moved);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Report(errno == EIO ? kReadFault : ErrorOf(errno));
    if (n == 0) break;  // end of file
    moved = static_cast<uint16_t>(moved + n);
  }
  return kOk;
}

int Write(Handle handle, const void* buffer, uint16_t count, uint16_t& moved) {
  moved = 0;
  int fd = FdOf(handle);
  if (fd < 0) return Report(kInvalidHandle);
  if (count == 0) {  // cuts the file at the position, as DOS does
    off_t at = host::Seek(fd, 0, SEEK_CUR);
    if (at < 0 || host::Truncate(fd, at) != 0)
      return Report(errno == EINVAL || errno == EBADF ? kAccessDenied : ErrorOf(errno));
    return kOk;
  }
  const char* bytes = static_cast<const char*>(buffer);
  while (moved < count) {
    ssize_t n = host::Write(fd, bytes + moved, count - moved);
    if (n < 0 && errno == EINTR) continue;
    // A full disk or the file size limit: DOS reports the short count only.
    if (n < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
      Report(ErrorOf(errno));
      break;
    }
    if (n < 0) return Report(errno == EBADF ? kAccessDenied : errno == EIO ? kWriteFault : ErrorOf(errno));
    if (n == 0) break;
    moved = static_cast<uint16_t>(moved + n);
  }
  if (moved < count && last_error != kFileTooLarge) Report(kDiskFull);
  return kOk;
}

int Seek(Handle handle, uint32_t position) {
  int fd = FdOf(handle);
  if (fd < 0) return Report(kInvalidHandle);
  return host::Seek(fd, static_cast<off_t>(position), SEEK_SET) < 0 ? Report(ErrorOf(errno)) : kOk;
}

int FileSize(Handle handle, uint32_t& size) {
  int fd = FdOf(handle);
  if (fd < 0) return Report(kInvalidHandle);
  struct stat st;
  if (host::Fstat(fd, &st) != 0) return Report(ErrorOf(errno));
  size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
  return kOk;
}

int Commit(Handle handle) {
  int fd = FdOf(handle);
  if (fd < 0) return Report(kInvalidHandle);
  if (host::Fsync(fd) != 0 && errno != EINVAL) return Report(ErrorOf(errno));
  return kOk;
}

int Close(Handle handle) {
  int fd = FdOf(handle);
  if (fd < 0) return Report(kInvalidHandle);
  host_fds[handle - kFirstHandle] = -1;
  return host::Close(fd) == 0 ? kOk : Report(ErrorOf(errno));
}

int Erase(const char* name) {
  Path full;
  HostName host;
  int code = ResolvePlain(name, kFileNotFound, full, host);
  if (code != kOk) return Report(code);
  if (!host.exists) return Report(kFileNotFound);
  struct stat st;
  if ((code = EntryOf(host.path, st)) != kOk) return Report(code);
  if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && ReadOnly(st))) return Report(kAccessDenied);
  return host::Unlink(host.path.c_str()) == 0 ? kOk : Report(ErrorOf(errno));
}

int MakeDirectory(const char* name) {
  Path full;
  HostName host;
  int code = ResolvePlain(name, kPathNotFound, full, host);
  if (code != kOk) return Report(code);
  if (host.exists) return Report(kAccessDenied);
  return host::MakeDir(host.path.c_str(), 0777) == 0 ? kOk : Report(ErrorOf(errno));
}

int GetAttributes(const char* name, uint8_t& attributes) {
  Path full;
  HostName host;
  int code = ResolvePlain(name, kFileNotFound, full, host);
  if (code != kOk) return Report(code);
  if (!host.exists) return Report(kFileNotFound);
  struct stat st;
  if (host::Stat(host.path.c_str(), &st) != 0) return Report(ErrorOf(errno));
  attributes = S_ISDIR(st.st_mode) ? kDirectory : kArchive;
  if (ReadOnly(st)) attributes |= kReadOnly;
  return kOk;
}

int ChangeDirectory(const char* name) {
  Path full;
  HostName host;
  int code = ResolvePlain(name, kPathNotFound, full, host);
  if (code != kOk) return Report(code == kFileNotFound ? kPathNotFound : code);
  if (!host.exists) return Report(kPathNotFound);
  struct stat st;
  if (host::Stat(host.path.c_str(), &st) != 0)
    return Report(errno == ENOENT ? kPathNotFound : ErrorOf(errno));
  if (!S_ISDIR(st.st_mode)) return Report(kPathNotFound);
  current.drive = full[0];
  current.DirOf(full[0]).Assign(full.text + 2, full.length - 2);
  current_host[full[0] - 'A'] = host.parts;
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
  if (HasWildcards(source) || HasWildcards(target)) return Report(kFileNotFound);
  int code = Resolve(source, full_source, from);
  if (code != kOk) return Report(code);
  if (!from.exists) return Report(kFileNotFound);
  code = Resolve(target, full_target, to);
  if (code != kOk) return Report(code);
  struct stat st;
  if (to.exists && (code = EntryOf(to.path, st)) != kOk) return Report(code);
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
  Path full_a, full_b;
  HostName host_a, host_b;
  int code = ResolvePlain(a, kFileNotFound, full_a, host_a);
  if (code == kOk) code = ResolvePlain(b, kFileNotFound, full_b, host_b);
  if (code != kOk) return Report(code);
  if (!host_a.exists || !host_b.exists) return Report(kFileNotFound);
  struct stat st_a, st_b;
  if (host::Stat(host_a.path.c_str(), &st_a) != 0 || host::Stat(host_b.path.c_str(), &st_b) != 0)
    return Report(ErrorOf(errno));
  same = st_a.st_dev == st_b.st_dev && st_a.st_ino == st_b.st_ino;
  return kOk;
}

int NameIsUnique(const char* name) {
  Path full;
  HostName host;
  int code = FullName(name, current, full);
  return Report(code != kOk ? code : ToHost(full, host, true));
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
