// The Win32 calls the DOS services make, in one place, so that a test can
// make any one of them fail: the N-th call counted from a chosen moment
// fails with the Win32 error a real host gives for the errno value the test
// names. Each call behaves as its Win32 namesake (the path ones take UTF-16
// paths). Tests make them fail through host_faults.h.
#ifndef TOLVANE_HOST_WIN32_HOST_CALLS_H_
#define TOLVANE_HOST_WIN32_HOST_CALLS_H_

#include "host/win32/windows_api.h"

#include "platform/host_faults.h"

namespace host {

HANDLE CreateFile(const wchar_t* path, DWORD access, DWORD disposition, DWORD flags);
BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD& moved);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD& moved);
BOOL Seek(HANDLE file, LONGLONG offset, DWORD method, LONGLONG& position);
BOOL SetEndOfFile(HANDLE file);
BOOL Flush(HANDLE file);
BOOL FileInformation(HANDLE file, BY_HANDLE_FILE_INFORMATION& info);
// A failed close has still released the handle.
BOOL CloseHandle(HANDLE handle);
DWORD GetFileAttributes(const wchar_t* path);
BOOL MoveFile(const wchar_t* from, const wchar_t* to, DWORD flags);
BOOL DeleteFile(const wchar_t* path);
BOOL CreateDirectory(const wchar_t* path);
HANDLE FindFirstFile(const wchar_t* pattern, WIN32_FIND_DATAW& data);
// False at the end (ERROR_NO_MORE_FILES) or on an error.
BOOL FindNextFile(HANDLE find, WIN32_FIND_DATAW& data);
BOOL FindClose(HANDLE find);
// A named object only one program at a time can hold: null with
// ERROR_ALREADY_EXISTS when another holds it.
HANDLE CreateLock(const wchar_t* name);

// The Win32 error code a real host gives where POSIX says errno.
DWORD Win32ErrorOf(int errno_value);

}  // namespace host

#endif  // TOLVANE_HOST_WIN32_HOST_CALLS_H_
