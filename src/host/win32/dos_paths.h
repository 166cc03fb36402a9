// Between the two halves of the Windows host's DOS services: how a DOS name
// finds its host file (dos_paths.cpp), for the file services that open,
// create and replace what it names (dos_files.cpp).
#ifndef TOLVANE_HOST_WIN32_DOS_PATHS_H_
#define TOLVANE_HOST_WIN32_DOS_PATHS_H_

#include "host/win32/windows_api.h"

#include <string>

#include "platform/dos.h"
#include "host/common/dos_resolve.h"
#include "host/common/drive_map.h"
#include "host/common/last_error.h"

namespace dos {

// Where a full DOS name lies on the host.
struct HostName {
  std::wstring path;
  bool exists = false;  // the last component was found
  DWORD attributes = 0;  // its Win32 attributes when it exists
};

// The DOS code for a Win32 error; kHostError keeps the system's words.
int ErrorOf(DWORD error);

std::wstring Join(const std::wstring& dir, const std::wstring& name);

// kInvalidDrive when the drive is unmapped, kPathNotFound when a directory
// on the way is missing or is a file.
int ToHost(const Path& full, HostName& host);
// The host directory a DOS name ("" for the current one) stands for, which
// must be there.
int ResolveDirectory(const char* name, Path& full, HostName& host);

// A drive's folder on Windows is a full path: "C:\BBS" or "\\server\share".
extern const drives::FolderRules kFolderRules;

constexpr bool IsDirectory(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
constexpr bool ReadOnly(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_READONLY) != 0; }
// A symbolic link or a junction: never written through.
constexpr bool IsLink(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

}  // namespace dos

#endif  // TOLVANE_HOST_WIN32_DOS_PATHS_H_
