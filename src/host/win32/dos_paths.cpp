// Host side of the DOS names on Windows: the drive table, the current
// directory of each drive, and the way from a DOS name to the file it stands
// for. Windows' own drive letters are the DOS drives unless TOLVANE_DRIVES
// maps them (for a door that runs under DOSBox: C=C:\BBS). Windows finds
// names without case by itself, so a DOS name is simply its components
// below the drive's folder. A folder is taken by its own name, never by
// the short 8.3 name Windows may keep for it: DOSBox makes up short names
// of its own, and many volumes keep none, so that a stored short name would
// lead the door nowhere. A long name is no DOS name, and the setup refuses
// it as on every host.
#include "host/win32/dos_paths.h"

#include <array>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/dos_host.h"
#include "platform/dos_names.h"
#include "host/common/current_directory.h"
#include "host/common/drive_map.h"
#include "host/common/last_error.h"
#include "host/win32/host_calls.h"
#include "host/win32/host_text.h"

namespace dos {
namespace {

using Parts = std::vector<std::wstring>;
using DriveTable = std::array<std::wstring, 26>;  // host folder per letter; empty: unmapped

DriveTable roots;

// ---- Host paths ----

bool IsSlash(wchar_t c) { return c == L'\\' || c == L'/'; }

// The length of the root of an absolute path: 3 for "C:\", up to and
// with the backslash after the share for "\\server\share\"; 0 otherwise.
size_t RootLength(const std::wstring& path) {
  if (path.size() >= 3 && path[1] == L':' && IsSlash(path[2]) &&
      ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')))
    return 3;
  if (path.size() < 5 || !IsSlash(path[0]) || !IsSlash(path[1])) return 0;
  size_t server = path.find_first_of(L"\\/", 2);
  if (server == std::wstring::npos || server == 2) return 0;
  size_t share = path.find_first_of(L"\\/", server + 1);
  if (share == server + 1) return 0;
  return share == std::wstring::npos ? path.size() : share + 1;
}

// The components of an absolute path below its root.
Parts Components(const std::wstring& path) {
  Parts parts;
  size_t start = RootLength(path);
  while (start < path.size()) {
    size_t end = path.find_first_of(L"\\/", start);
    if (end == std::wstring::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool SameText(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// A path as one answer of the system: full, in its long names where it
// exists, without a backslash at the end but at a root.
std::wstring Canonical(const std::wstring& path) {
  std::wstring full(32768, L'\0');
  DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  full.resize(n > 0 && n < full.size() ? n : 0);
  if (full.empty()) full = path;
  std::wstring long_form(32768, L'\0');
  n = GetLongPathNameW(full.c_str(), long_form.data(), static_cast<DWORD>(long_form.size()));
  if (n > 0 && n < long_form.size()) full.assign(long_form.data(), n);
  size_t root = RootLength(full);
  while (full.size() > root && root > 0 && IsSlash(full.back())) full.pop_back();
  for (wchar_t& c : full)
    if (c == L'/') c = L'\\';
  return full;
}

bool OnRoot(const std::wstring& root, const std::wstring& dir) {
  if (dir.size() < root.size() || !SameText(root, dir.substr(0, root.size()))) return false;
  return dir.size() == root.size() || IsSlash(root.back()) || IsSlash(dir[root.size()]);
}

const char* FolderProblem(const char* folder) {
  return RootLength(host_text::FromUtf8(folder)) > 0 ? nullptr
                                                     : "must be a full path, such as C:\\BBS";
}

}  // namespace

const drives::FolderRules kFolderRules = {"C=C:\\folder", FolderProblem};

int ErrorOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE: return kPathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES: return kTooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_CANNOT_MAKE: return kAccessDenied;
    case ERROR_INVALID_HANDLE: return kInvalidHandle;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return kInsufficientMemory;
    case ERROR_INVALID_DRIVE: return kInvalidDrive;
    case ERROR_NOT_SAME_DEVICE: return kNotSameDevice;
    case ERROR_NO_MORE_FILES: return kNoMoreFiles;
    case ERROR_WRITE_PROTECT: return kWriteProtected;
    case ERROR_WRITE_FAULT: return kWriteFault;
    case ERROR_READ_FAULT: return kReadFault;
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
    case ERROR_CRC: return kGeneralFailure;
    case ERROR_SHARING_VIOLATION: return kSharingViolation;
    case ERROR_LOCK_VIOLATION: return kLockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return kDiskFull;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return kFileExists;
    case ERROR_FILE_TOO_LARGE: return kFileTooLarge;
    case ERROR_CANT_ACCESS_FILE: return kSymbolicLink;
    default:
      KeepHostErrorText(host_text::SystemMessage(error).c_str());
      return kHostError;
  }
}

std::wstring Join(const std::wstring& dir, const std::wstring& name) {
  return IsSlash(dir.back()) ? dir + name : dir + L"\\" + name;
}

int ToHost(const Path& full, HostName& host) {
  const std::wstring& root = roots[full[0] - 'A'];
  if (root.empty()) return kInvalidDrive;
  const char* below = full.CStr() + 3;  // after "C:\"
  host.path = *below != 0 ? Join(root, host_text::FromCodePage(below)) : root;
  host.exists = false;
  host.attributes = host::GetFileAttributes(host.path.c_str());
  if (host.attributes != INVALID_FILE_ATTRIBUTES) {
    host.exists = true;
    return kOk;
  }
  DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND && *below != 0) return kOk;
  int code = ErrorOf(error);
  return code == kFileNotFound ? kPathNotFound : code;
}

int ResolveDirectory(const char* name, Path& full, HostName& host) {
  int code = Resolve(name[0] == 0 ? "." : name, full, host);
  if (code != kOk) return code;
  return host.exists && IsDirectory(host.attributes) ? kOk : kPathNotFound;
}

namespace {

// The entry matches the pattern by its name or its short name, and the mask
// admits it: files always, directories only with the directory bit.
bool Admits(const WIN32_FIND_DATAW& data, const char* pattern, uint8_t mask) {
  std::string name, short_name;
  bool named = host_text::ToCodePage(data.cFileName, name);
  bool short_named = host_text::ToCodePage(data.cAlternateFileName, short_name) && !short_name.empty();
  if (name == "." || name == "..") return false;
  if (!(named && MatchesPattern(pattern, name.c_str())) &&
      !(short_named && MatchesPattern(pattern, short_name.c_str())))
    return false;
  return !IsDirectory(data.dwFileAttributes) || (mask & kDirectory) != 0;
}

// True in found when some entry of dir is admitted. Any failure to read the
// directory is the host's error, never the end of the entries.
int AnyEntryMatches(const std::wstring& dir, const char* pattern, uint8_t mask, bool& found) {
  found = false;
  WIN32_FIND_DATAW data;
  HANDLE find = host::FindFirstFile(Join(dir, L"*").c_str(), data);
  if (find == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES ? kOk : ErrorOf(error);
  }
  int code = kOk;
  while (!(found = Admits(data, pattern, mask))) {
    if (host::FindNextFile(find, data)) continue;
    DWORD error = GetLastError();
    if (error != ERROR_NO_MORE_FILES) code = ErrorOf(error);
    break;
  }
  host::FindClose(find);
  return code;
}

}  // namespace

StartProblem InitDrives(const DriveFolders& drives, const char* host_cwd, ShortString<255>& name) {
  DriveTable table;
  bool any = false;
  for (int i = 0; i < 26; ++i) {
    if (drives.folder[i] != nullptr) table[i] = Canonical(host_text::FromUtf8(drives.folder[i]));
    any = any || drives.folder[i] != nullptr;
  }
  DWORD present = any ? 0 : GetLogicalDrives();  // none mapped: Windows' own drives
  for (int i = 0; i < 26; ++i)
    if ((present & (1u << i)) != 0) table[i] = std::wstring(1, static_cast<wchar_t>(L'A' + i)) + L":\\";
  std::wstring cwd = host_cwd[0] == 0 ? std::wstring() : Canonical(host_text::FromUtf8(host_cwd));
  int drive = cwd.empty() ? -1 : drives::DriveHolding(table, cwd, OnRoot);
  if (drive < 0) return StartProblem::kNoDrive;
  // The current folder by its own names (Canonical gives the long ones).
  Parts spelling = Components(cwd);
  StartDirectory start(drive);
  for (size_t i = Components(table[drive]).size(); i < spelling.size(); ++i) {
    std::string part;
    if (host_text::ToCodePage(spelling[i], part) && start.Add(part.c_str())) continue;
    name.AssignCut(host_text::ToUtf8(spelling[i]).c_str());  // named in a message
    return StartProblem::kUnnameable;
  }
  if (!start.Enter()) return StartProblem::kTooLong;
  roots = table;
  return StartProblem::kNone;
}

// Windows' drive letters are its own: nothing is assumed.
void SetDrivesAssumed(bool) {}
bool DrivesAssumed() { return false; }

void CurrentHostFolder(Path& folder) {
  Path full;
  HostName host;
  folder.Clear();
  if (Resolve(".", full, host) == kOk)
    folder.AssignCut(host_text::ForMessage(Canonical(host.path)).c_str());  // named in a message
}

const char* DriveMapAdvice() { return "Is TOLVANE_DRIVES set as when it was made? See --help."; }

// The lock goes with the program that held it: nothing is left to take away.
void LockAdvice(const char*, Path& advice) { advice.Clear(); }

// A command for cmd, which takes the rest of the line as the value.
void ShortPathAdvice(Path& advice) {
  Path folder;
  CurrentHostFolder(folder);
  advice = "Map a drive to the door's folder for a short DOS path, as in set TOLVANE_DRIVES=D=";
  advice.Append(folder);
  advice.Append(" (see --help).");
}

int FindFirst(const char* name, uint8_t attribute_mask) {
  Path full, last;
  HostName host;
  int code = ResolveFind(name, full, last, host);
  if (code != kOk) return code;
  if (!IsDirectory(host.attributes)) return Report(kPathNotFound);
  if (HasWildcards(last.CStr())) {
    bool found = false;
    code = AnyEntryMatches(host.path, last.CStr(), attribute_mask, found);
    return Report(code != kOk ? code : found ? kOk : kNoMoreFiles);
  }
  code = ToHost(full, host);
  if (code != kOk) return Report(code);
  if (!host.exists) return Report(kFileNotFound);
  if (IsDirectory(host.attributes) && (attribute_mask & kDirectory) == 0) return Report(kFileNotFound);
  return kOk;
}

int GetCurrentDirectory(Path& path) {
  CurrentDirectoryName(path);
  return kOk;
}

int ChangeDirectory(const char* name) {
  HostName host;
  return ChangeInto(name, host, [](const HostName& entry) { return IsDirectory(entry.attributes) ? kOk : kPathNotFound; });
}

// Windows keeps one entry per name whatever its case: resolving the name is
// all there is to check.
int NameIsUnique(const char* name) {
  Path full;
  HostName host;
  return Report(Resolve(name, full, host));
}

}  // namespace dos
