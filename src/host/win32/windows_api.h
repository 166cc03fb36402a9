// <windows.h> for the Windows host, without the macros that would rename
// the DOS services' functions (GetCurrentDirectory, ReplaceFile ...) and
// the host calls of the same names: the host calls the wide functions by
// their full names.
#ifndef TOLVANE_HOST_WIN32_WINDOWS_API_H_
#define TOLVANE_HOST_WIN32_WINDOWS_API_H_

#include <windows.h>

#undef CreateDirectory
#undef CreateFile
#undef DeleteFile
#undef FindFirstFile
#undef FindNextFile
#undef GetCurrentDirectory
#undef GetFileAttributes
#undef MoveFile
#undef ReplaceFile

#endif  // TOLVANE_HOST_WIN32_WINDOWS_API_H_
