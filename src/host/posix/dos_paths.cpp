// Host side of the DOS names: the drive table that maps drive letters to
// host directories, the current directory of each drive, and the way from a
// DOS name to the host entry it stands for. Names are found without case,
// component by component, the way DOS emulators find them, so TOLVANE.CFG
// finds tolvane.cfg; a name that does not exist yet is spelt in upper case,
// as DOS makes it. A component spelt on the host as DOS spells it costs one
// look at that entry; a directory is read only where no entry has that
// spelling, or to vouch that a name has no namesake.
//
// A DOS name never leads to a namesake: the current directory is the host
// directory the program was started in (or changed into), whatever its
// case, and names below it are found in it. Elsewhere a name that fits
// several entries differing only in case is the one spelt exactly as DOS
// spells it, and when none is, the lookup fails and names them.
#include "host/posix/dos_paths.h"

#include <fcntl.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/dos_host.h"
#include "platform/dos_names.h"
#include "host/common/current_directory.h"
#include "host/common/drive_map.h"
#include "host/common/last_error.h"
#include "host/common/utf8.h"
#include "host/posix/host_calls.h"

namespace dos {
namespace {

using Parts = std::vector<std::string>;
using DriveTable = std::array<std::string, 26>;  // host root per letter; empty: unmapped

DriveTable roots;
// For each drive, the host spelling of each component of its current
// directory, one for one with the DOS components.
std::array<Parts, 26> current_host;

// A host name in the code page's bytes for a message.
std::string ForMessage(const std::string& name) {
  std::string out(name.size() + 1, '\0');
  Utf8ToCodePage(name.c_str(), out.data(), static_cast<int>(out.size()));
  out.resize(std::strlen(out.c_str()));
  return out;
}

int Ambiguous(const std::string& a, const std::string& b) {
  std::string text = ForMessage(a) + " and " + ForMessage(b) +
                     " both answer to that name, and DOS cannot tell them apart; rename one";
  KeepHostErrorText(text.c_str());
  return kAmbiguousName;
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
      KeepHostErrorText(ForMessage(std::strerror(err)).c_str());
      return kHostError;
  }
}

// ---- Host files and directories ----

std::string Join(const std::string& dir, const std::string& name) {
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

namespace {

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

// A name that can only be an entry of dir itself, never a way elsewhere.
bool PlainEntryName(const char* name) {
  return name[0] != 0 && std::strchr(name, '/') == nullptr && std::strcmp(name, ".") != 0 &&
         std::strcmp(name, "..") != 0;
}

}  // namespace

// The entry spelt exactly as DOS spells the name wins over its namesakes,
// so one look at that spelling settles the usual case; the directory is
// read only when no entry has that spelling, or for a strict lookup, which
// must know every namesake.
int LookUp(const std::string& dir, const char* name, bool strict, std::string& entry,
           struct stat* status) {
  if (status != nullptr) status->st_mode = 0;
  if (!strict && PlainEntryName(name)) {
    struct stat st;
    if (host::Lstat(Join(dir, name).c_str(), &st) == 0) {
      entry = name;
      if (status != nullptr) *status = st;
      return kOk;
    }
    if (errno != ENOENT && errno != ENOTDIR) return ErrorOf(errno);
  }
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

namespace {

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

}  // namespace

// Components shared with the drive's current directory are taken as the
// host spells them there.
int ToHost(const Path& full, HostName& host, bool strict) {
  int drive = full[0] - 'A';
  const std::string& root = roots[drive];
  if (root.empty()) return kInvalidDrive;
  Parts dos_parts = Components(full.CStr());
  Path here;
  here.AssignCut(full.text, 2);  // the drive letter and its colon
  here.Append(Current().DirOf(full[0]));
  Parts current_parts = Components(here.length > 2 ? here.CStr() : "C:\\");
  const Parts& current_spelling = current_host[drive];
  host.path = root;
  host.parts.clear();
  host.exists = true;
  host.status.st_mode = 0;
  bool following = !strict;
  for (size_t i = 0; i < dos_parts.size(); ++i) {
    std::string entry;
    following = following && i < current_parts.size() && i < current_spelling.size() &&
                dos_parts[i] == current_parts[i];
    bool last = i + 1 == dos_parts.size();
    int code = following ? kOk
                         : LookUp(host.path, dos_parts[i].c_str(), strict, entry,
                                  last ? &host.status : nullptr);
    if (following) entry = current_spelling[i];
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

int OpenDirectory(const char* name, int& fd) {
  Path full;
  HostName host;
  int code = Resolve(name[0] == 0 ? "." : name, full, host);
  if (code != kOk) return code;
  if (!host.exists) return kPathNotFound;
  fd = host::Open(host.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return fd < 0 ? ErrorOf(errno) : kOk;
}

int EntryOf(const HostName& host, struct stat& st) {
  if (host.status.st_mode != 0) {
    st = host.status;
    return kOk;
  }
  return host::Lstat(host.path.c_str(), &st) == 0 ? kOk : ErrorOf(errno);
}

int StatusOf(const HostName& host, struct stat& st) {
  if (host.status.st_mode != 0 && !S_ISLNK(host.status.st_mode)) {
    st = host.status;
    return 0;
  }
  return host::Stat(host.path.c_str(), &st);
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

StartProblem InitDrives(const DriveFolders& drives, const char* host_cwd, ShortString<255>& name) {
  DriveTable table;
  bool any = false;
  for (int i = 0; i < 26; ++i) {
    if (drives.folder[i] != nullptr) table[i] = CanonicalDir(drives.folder[i]);
    any = any || drives.folder[i] != nullptr;
  }
  if (!any) table['C' - 'A'] = "/";
  const std::string cwd = host_cwd;
  int drive = cwd.empty() ? -1 : drives::DriveHolding(table, cwd, OnRoot);
  if (drive < 0) return StartProblem::kNoDrive;
  Parts spelling = HostComponents(cwd.substr(table[drive] == "/" ? 0 : table[drive].size()));
  StartDirectory start(drive);
  for (const std::string& part : spelling) {
    if (start.Add(part.c_str())) continue;
    name.AssignCut(part.c_str());  // named in a message
    return StartProblem::kUnnameable;
  }
  if (!start.Enter()) return StartProblem::kTooLong;
  roots = table;
  for (Parts& parts : current_host) parts.clear();
  current_host[drive] = spelling;
  return StartProblem::kNone;
}

namespace {
bool drives_assumed = false;
}  // namespace

void SetDrivesAssumed(bool assumed) { drives_assumed = assumed; }
bool DrivesAssumed() { return drives_assumed; }

void CurrentHostFolder(Path& folder) {
  int drive = Current().drive - 'A';
  std::string path = roots[drive];
  for (const std::string& part : current_host[drive]) path = Join(path, part);
  folder.AssignCut(ForMessage(path).c_str());  // named in a message
}

int FindFirst(const char* name, uint8_t attribute_mask) {
  Path full, last;
  HostName host;
  int code = ResolveFind(name, full, last, host);
  if (code != kOk) return code;
  bool found = false;
  if (HasWildcards(last.CStr())) {
    code = AnyEntryMatches(host.path, last.CStr(), attribute_mask, found);
    return Report(code != kOk ? code : found ? kOk : kNoMoreFiles);
  }
  std::string entry;
  HostName entry_host;
  code = LookUp(host.path, last.CStr(), false, entry, &entry_host.status);
  if (code != kOk || (attribute_mask & kDirectory) != 0) return Report(code);
  entry_host.path = Join(host.path, entry);
  struct stat st;
  if (StatusOf(entry_host, st) != 0)
    return Report(errno == ENOENT ? kFileNotFound : ErrorOf(errno));
  return Report(S_ISDIR(st.st_mode) ? kFileNotFound : kOk);
}

int GetCurrentDirectory(Path& path) {
  CurrentDirectoryName(path);
  return kOk;
}

// The host spelling of the directory entered is kept beside it.
int ChangeDirectory(const char* name) {
  HostName host;
  int code = ChangeInto(name, host, [](const HostName& entry) {
    struct stat st;
    if (StatusOf(entry, st) != 0) return errno == ENOENT ? kPathNotFound : ErrorOf(errno);
    return S_ISDIR(st.st_mode) ? kOk : kPathNotFound;
  });
  if (code == kOk) current_host[Current().drive - 'A'] = host.parts;
  return code;
}

int NameIsUnique(const char* name) {
  Path full;
  HostName host;
  int code = FullName(name, Current(), full);
  return Report(code != kOk ? code : ToHost(full, host, true));
}

const char* DriveMapAdvice() { return "Is TOLVANE_DRIVES set as when it was made? See --help."; }

// The lock goes with the program that held it: nothing is left to take away.
void LockAdvice(const char*, Path& advice) { advice.Clear(); }

// The folder in the shell's single quotes, a quote in it written '\''.
void ShortPathAdvice(Path& advice) {
  Path folder;
  CurrentHostFolder(folder);
  advice = "Map a drive to the door's folder for a short DOS path, as in TOLVANE_DRIVES='D=";
  for (int i = 0; i < folder.length; ++i) {
    if (folder[i] == '\'') advice.Append("'\\''");
    else advice.Append(folder[i]);
  }
  advice.Append("' (see --help).");
}

}  // namespace dos
