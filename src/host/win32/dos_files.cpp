// Host side of the DOS file services on Windows: handles, files opened,
// created, read and written, temporary files, replacing, erasing and
// locking. DOS handles are small numbers from 5 on, each standing for one
// Win32 handle. Every Win32 call that touches the door goes through
// host_calls, where tests can make any one of them fail.
#include "host/win32/windows_api.h"

#include <set>
#include <string>

#include "platform/dos.h"
#include "platform/dos_host.h"
#include "platform/dos_names.h"
#include "host/common/handle_table.h"
#include "host/common/temporary_names.h"
#include "host/win32/dos_paths.h"
#include "host/win32/host_calls.h"
#include "host/win32/host_text.h"

namespace dos {
namespace {

// A Win32 handle behind a DOS handle, and whether it was opened to write:
// a file opened to read takes no cut, which Windows itself does not answer
// alike everywhere.
struct OpenHandle {
  HANDLE handle = nullptr;
  bool writable = false;
};
bool InUse(const OpenHandle& h) { return h.handle != nullptr; }

HandleTable<OpenHandle, InUse> host_handles;

int AddHandle(HANDLE h, bool writable, Handle& handle) {
  OpenHandle* entry = host_handles.Free(handle);
  if (entry == nullptr) {
    ::CloseHandle(h);
    return kTooManyOpenFiles;
  }
  *entry = OpenHandle{h, writable};
  return kOk;
}

// The Win32 handle of an open DOS handle, or null.
HANDLE HandleOf(Handle handle) {
  OpenHandle* entry = host_handles.Find(handle);
  return entry != nullptr ? entry->handle : nullptr;
}

int LastErrorCode() { return ErrorOf(GetLastError()); }

// Windows' device names (CON, NUL, COM1 ...), with any extension, stand for
// the devices in every folder: never opened as door files, for a serial
// port may well be the board's modem.
bool IsDeviceName(const std::wstring& path) {
  size_t start = path.find_last_of(L"\\/");
  std::wstring name = path.substr(start == std::wstring::npos ? 0 : start + 1);
  name = name.substr(0, name.find(L'.'));
  while (!name.empty() && name.back() == L' ') name.pop_back();
  for (wchar_t& c : name)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
    if (name == device) return true;
  return name.size() == 4 && (name.compare(0, 3, L"COM") == 0 || name.compare(0, 3, L"LPT") == 0) &&
         name[3] >= L'1' && name[3] <= L'9';
}

// What an opened file turned out to be: plain files only (a device such as
// NUL or COM1 is none), never a directory, and for writing neither a link
// nor read-only.
int CheckOpened(HANDLE h, bool writing) {
  if (GetFileType(h) != FILE_TYPE_DISK) return kNotAFile;
  BY_HANDLE_FILE_INFORMATION info;
  if (!host::FileInformation(h, info)) return LastErrorCode();
  if (IsDirectory(info.dwFileAttributes)) return kAccessDenied;
  if (writing && IsLink(info.dwFileAttributes)) return kSymbolicLink;
  if (writing && ReadOnly(info.dwFileAttributes)) return kAccessDenied;
  return kOk;
}

// Opens a host file as a DOS file. One made just now is removed again when
// it turns out unusable.
int OpenHost(const std::wstring& path, bool writing, DWORD disposition, Handle& handle) {
  if (IsDeviceName(path)) return kNotAFile;
  DWORD access = writing ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  DWORD flags = FILE_ATTRIBUTE_NORMAL | (writing ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  HANDLE h = host::CreateFile(path.c_str(), access, disposition, flags);
  if (h == INVALID_HANDLE_VALUE) return LastErrorCode();
  int code = CheckOpened(h, writing);
  if (code != kOk) {
    ::CloseHandle(h);
    if (disposition == CREATE_NEW) ::DeleteFileW(path.c_str());
    return code;
  }
  return AddHandle(h, writing, handle);
}

// ---- Temporary files ----

bool StillRuns(DWORD pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;
  DWORD status = 0;
  bool runs = !GetExitCodeProcess(process, &status) || status == STILL_ACTIVE;
  ::CloseHandle(process);
  return runs;
}

// Removes the temporary files that runs killed before they could tidy up
// left in dir: those whose maker no longer runs.
// The temporary files this run made. A run that tests start anew in the same
// process (CloseAllHandles) leaves its own as a stopped run would.
std::set<std::string> made_by_this_run;

// Without erase it only looks; true when it found one.
bool ClearLeftoversIn(const std::wstring& dir, bool erase = true) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(Join(dir, host_text::FromUtf8(kTemporaryPattern)).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool found = false;
  do {
    std::string name = host_text::ToUtf8(data.cFileName);
    unsigned long maker = 0;
    if (!IsTemporaryName(name.c_str(), maker) || maker == 0) continue;
    if (maker == GetCurrentProcessId() ? made_by_this_run.count(name) != 0 : StillRuns(static_cast<DWORD>(maker)))
      continue;
    if ((data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) continue;
    found = true;
    if (!erase) break;
    ::DeleteFileW(Join(dir, data.cFileName).c_str());
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return found;
}

// The identity of an existing file or directory: its volume and file index.
int IdentityOf(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
  HANDLE h = host::CreateFile(path.c_str(), 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  if (h == INVALID_HANDLE_VALUE) return LastErrorCode();
  int code = host::FileInformation(h, info) ? kOk : LastErrorCode();
  ::CloseHandle(h);
  return code;
}

}  // namespace

void CloseAllHandles() {
  for (OpenHandle& h : host_handles.Entries()) {
    if (h.handle != nullptr) ::CloseHandle(h.handle);
    h = OpenHandle{};
  }
  made_by_this_run.clear();
}

int Open(const char* name, Access access, Handle& handle) {
  HostName host;
  int code = ResolveExisting(name, host);
  if (code != kOk) return Report(code);
  return Report(OpenHost(host.path, access == Access::kReadWrite, OPEN_EXISTING, handle));
}

int Create(const char* name, Handle& handle) {
  Path full;
  HostName host;
  int code = ResolveToMake(name, kOk, full, host);
  if (code != kOk) return code;
  if (IsDeviceName(host.path)) return Report(kNotAFile);
  if (host.exists && IsDirectory(host.attributes)) return Report(kAccessDenied);
  if (host.exists && IsLink(host.attributes)) return Report(kSymbolicLink);
  if (host.exists && ReadOnly(host.attributes)) return Report(kAccessDenied);
  return Report(OpenHost(host.path, true, host.exists ? TRUNCATE_EXISTING : CREATE_NEW, handle));
}

int CreateNew(const char* name, Handle& handle) {
  Path full;
  HostName host;
  if (int code = ResolveToMake(name, kFileExists, full, host); code != kOk) return code;
  return Report(OpenHost(host.path, true, CREATE_NEW, handle));
}

int CreateTemporary(const char* directory, Path& name, Handle& handle) {
  Path full;
  HostName host;
  int code = ResolveDirectory(directory, full, host);
  if (code != kOk) return Report(code);
  return Report(CreateUnderFreeName(full, GetCurrentProcessId(), name, [&](const Path&, const char* temporary) {
    int made = OpenHost(Join(host.path, host_text::FromUtf8(temporary)), true, CREATE_NEW, handle);
    if (made == kOk) made_by_this_run.insert(temporary);
    return made;
  }));
}

int ClearLeftovers(const char* directory) {
  Path full;
  HostName host;
  int code = ResolveDirectory(directory, full, host);
  if (code != kOk) return Report(code);
  ClearLeftoversIn(host.path);
  return kOk;
}

int FindLeftovers(const char* directory, bool& found) {
  Path full;
  HostName host;
  found = false;
  int code = ResolveDirectory(directory, full, host);
  if (code != kOk) return Report(code);
  found = ClearLeftoversIn(host.path, false);
  return kOk;
}

int Read(Handle handle, void* buffer, uint16_t count, uint16_t& moved) {
  moved = 0;
  HANDLE h = HandleOf(handle);
  if (h == nullptr) return Report(kInvalidHandle);
  char* bytes = static_cast<char*>(buffer);
  while (moved < count) {
    DWORD n = 0;
    if (!host::ReadFile(h, bytes + moved, count - moved, n)) {
      DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) break;
      return Report(error == ERROR_IO_DEVICE || error == ERROR_CRC ? kReadFault : ErrorOf(error));
    }
    if (n == 0) break;  // end of file
    moved = static_cast<uint16_t>(moved + n);
  }
  return kOk;
}

int Write(Handle handle, const void* buffer, uint16_t count, uint16_t& moved) {
  moved = 0;
  HANDLE h = HandleOf(handle);
  if (h == nullptr) return Report(kInvalidHandle);
  if (count == 0 && !host_handles.Find(handle)->writable) return Report(kAccessDenied);
  if (count == 0)  // cuts the file at the position, as DOS does
    return host::SetEndOfFile(h) ? kOk : Report(LastErrorCode());
  const char* bytes = static_cast<const char*>(buffer);
  int short_because = kDiskFull;
  while (moved < count) {
    DWORD n = 0;
    if (!host::WriteFile(h, bytes + moved, count - moved, n)) {
      DWORD error = GetLastError();
      // A full disk or a file too large: DOS reports the short count only.
      if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL || error == ERROR_FILE_TOO_LARGE) {
        short_because = ErrorOf(error);
        break;
      }
      return Report(error == ERROR_IO_DEVICE || error == ERROR_CRC ? kWriteFault : ErrorOf(error));
    }
    if (n == 0) break;
    moved = static_cast<uint16_t>(moved + n);
  }
  if (moved < count) Report(short_because);
  return kOk;
}

int Seek(Handle handle, uint32_t position) {
  HANDLE h = HandleOf(handle);
  if (h == nullptr) return Report(kInvalidHandle);
  LONGLONG at = 0;
  return host::Seek(h, position, FILE_BEGIN, at) ? kOk : Report(LastErrorCode());
}

int FileSize(Handle handle, uint32_t& size) {
  HANDLE h = HandleOf(handle);
  if (h == nullptr) return Report(kInvalidHandle);
  BY_HANDLE_FILE_INFORMATION info;
  if (!host::FileInformation(h, info)) return Report(LastErrorCode());
  size = info.nFileSizeHigh != 0 ? 0xFFFFFFFFu : info.nFileSizeLow;
  return kOk;
}

int Commit(Handle handle) {
  HANDLE h = HandleOf(handle);
  if (h == nullptr) return Report(kInvalidHandle);
  return host::Flush(h) ? kOk : Report(LastErrorCode());
}

int Close(Handle handle) {
  OpenHandle* entry = host_handles.Find(handle);
  if (entry == nullptr) return Report(kInvalidHandle);
  HANDLE h = entry->handle;
  *entry = OpenHandle{};
  return host::CloseHandle(h) ? kOk : Report(LastErrorCode());
}

int Erase(const char* name) {
  HostName host;
  int code = ResolveExisting(name, host);
  if (code != kOk) return Report(code);
  if (IsDeviceName(host.path)) return Report(kNotAFile);
  if (IsDirectory(host.attributes) || ReadOnly(host.attributes)) return Report(kAccessDenied);
  return host::DeleteFile(host.path.c_str()) ? kOk : Report(LastErrorCode());
}

int MayErase(const char* name) {
  HostName host;
  int code = ResolveExisting(name, host);
  if (code != kOk) return Report(code);
  if (IsDeviceName(host.path)) return Report(kNotAFile);
  if (IsDirectory(host.attributes) || ReadOnly(host.attributes)) return Report(kAccessDenied);
  return kOk;
}

int MakeDirectory(const char* name) {
  Path full;
  HostName host;
  if (int code = ResolveToMake(name, kAccessDenied, full, host); code != kOk) return code;
  return host::CreateDirectory(host.path.c_str()) ? kOk : Report(LastErrorCode());
}

int GetAttributes(const char* name, uint8_t& attributes) {
  HostName host;
  int code = ResolveExisting(name, host);
  if (code != kOk) return Report(code);
  attributes = IsDirectory(host.attributes) ? kDirectory : kArchive;
  if (ReadOnly(host.attributes)) attributes |= kReadOnly;
  return kOk;
}

// The rename is written through to the disk before it returns.
int ReplaceFile(const char* source, const char* target) {
  HostName from, to;
  int code = ResolveRename(source, target, from, to);
  if (code != kOk) return Report(code);
  if (IsDeviceName(to.path)) return Report(kNotAFile);
  if (to.exists && IsDirectory(to.attributes)) return Report(kAccessDenied);
  if (to.exists && !IsLink(to.attributes) && ReadOnly(to.attributes)) return Report(kAccessDenied);
  DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  return host::MoveFile(from.path.c_str(), to.path.c_str(), flags) ? kOk : Report(LastErrorCode());
}

// Windows' file systems keep their directories whole by themselves, and
// replacing goes through to the disk: what is left is to make sure the
// directory is still there.
int CommitDirectory(const char* name) {
  Path full;
  HostName host;
  return Report(ResolveDirectory(name, full, host));
}

int SameFile(const char* a, const char* b, bool& same) {
  HostName host_a, host_b;
  int code = ResolveExisting(a, host_a);
  if (code == kOk) code = ResolveExisting(b, host_b);
  BY_HANDLE_FILE_INFORMATION info_a, info_b;
  if (code == kOk) code = IdentityOf(host_a.path, info_a);
  if (code == kOk) code = IdentityOf(host_b.path, info_b);
  if (code != kOk) return Report(code);
  same = info_a.dwVolumeSerialNumber == info_b.dwVolumeSerialNumber &&
         info_a.nFileIndexHigh == info_b.nFileIndexHigh && info_a.nFileIndexLow == info_b.nFileIndexLow;
  return kOk;
}

// The lock is a named object for the directory's identity, which Windows
// drops when the program holding it ends, however it ends.
int LockDirectory(const char* name, Handle& lock) {
  Path full;
  HostName host;
  int code = ResolveDirectory(name, full, host);
  BY_HANDLE_FILE_INFORMATION info;
  if (code == kOk) code = IdentityOf(host.path, info);
  if (code != kOk) return Report(code);
  char lock_name[] = "tolvane-door-volume7-index_7-index_7";
  PutBase36(lock_name + 13, info.dwVolumeSerialNumber, 7);
  PutBase36(lock_name + 21, info.nFileIndexHigh, 7);
  PutBase36(lock_name + 29, info.nFileIndexLow, 7);
  HANDLE mutex = host::CreateLock(host_text::FromUtf8(lock_name).c_str());
  if (mutex == nullptr)
    return Report(GetLastError() == ERROR_ALREADY_EXISTS ? kLockViolation : LastErrorCode());
  return Report(AddHandle(mutex, false, lock));
}

int Unlock(Handle lock) { return Close(lock); }

}  // namespace dos
