// The Win32 calls as the DOS services make them, each counted and, when a
// test asks for it, failed once with a given error.
#include "host/win32/host_calls.h"

#include <cerrno>

#include "host/common/call_faults.h"

namespace host {
namespace {

// True when this call is the one planned to fail; the last error is then
// the Win32 error a real host gives for the planned one.
bool Faulty() {
  int error = 0;
  if (!TakeFault(error)) return false;
  SetLastError(Win32ErrorOf(error));
  return true;
}

}  // namespace

DWORD Win32ErrorOf(int errno_value) {
  switch (errno_value) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOSPC: return ERROR_DISK_FULL;
    case EIO: return ERROR_IO_DEVICE;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EBUSY: return ERROR_SHARING_VIOLATION;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EFBIG: return ERROR_FILE_TOO_LARGE;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    default: return ERROR_GEN_FAILURE;
  }
}

HANDLE CreateFile(const wchar_t* path, DWORD access, DWORD disposition, DWORD flags) {
  if (Faulty()) return INVALID_HANDLE_VALUE;
  // Others may read, write and rename while the file is open, as on DOS
  // without SHARE.
  return ::CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, disposition, flags, nullptr);
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD& moved) {
  moved = 0;
  return Faulty() ? FALSE : ::ReadFile(file, buffer, count, &moved, nullptr);
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD& moved) {
  moved = 0;
  return Faulty() ? FALSE : ::WriteFile(file, buffer, count, &moved, nullptr);
}

BOOL Seek(HANDLE file, LONGLONG offset, DWORD method, LONGLONG& position) {
  if (Faulty()) return FALSE;
  LARGE_INTEGER to, at;
  to.QuadPart = offset;
  if (!::SetFilePointerEx(file, to, &at, method)) return FALSE;
  position = at.QuadPart;
  return TRUE;
}

BOOL SetEndOfFile(HANDLE file) { return Faulty() ? FALSE : ::SetEndOfFile(file); }

BOOL Flush(HANDLE file) {
  if (Faulty()) return FALSE;
  return DiskSyncsSkipped() ? TRUE : ::FlushFileBuffers(file);
}

BOOL FileInformation(HANDLE file, BY_HANDLE_FILE_INFORMATION& info) {
  return Faulty() ? FALSE : ::GetFileInformationByHandle(file, &info);
}

BOOL CloseHandle(HANDLE handle) {
  if (Faulty()) {
    DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    ::SetLastError(error);
    return FALSE;
  }
  return ::CloseHandle(handle);
}

DWORD GetFileAttributes(const wchar_t* path) {
  return Faulty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(path);
}

BOOL MoveFile(const wchar_t* from, const wchar_t* to, DWORD flags) {
  return Faulty() ? FALSE : ::MoveFileExW(from, to, flags);
}

BOOL DeleteFile(const wchar_t* path) { return Faulty() ? FALSE : ::DeleteFileW(path); }

BOOL CreateDirectory(const wchar_t* path) {
  return Faulty() ? FALSE : ::CreateDirectoryW(path, nullptr);
}

HANDLE FindFirstFile(const wchar_t* pattern, WIN32_FIND_DATAW& data) {
  return Faulty() ? INVALID_HANDLE_VALUE : ::FindFirstFileW(pattern, &data);
}

BOOL FindNextFile(HANDLE find, WIN32_FIND_DATAW& data) {
  return Faulty() ? FALSE : ::FindNextFileW(find, &data);
}

BOOL FindClose(HANDLE find) { return ::FindClose(find); }

HANDLE CreateLock(const wchar_t* name) {
  if (Faulty()) return nullptr;
  HANDLE lock = ::CreateMutexW(nullptr, FALSE, name);
  if (lock != nullptr && ::GetLastError() == ERROR_ALREADY_EXISTS) {
    ::CloseHandle(lock);
    ::SetLastError(ERROR_ALREADY_EXISTS);
    return nullptr;
  }
  return lock;
}

}  // namespace host
