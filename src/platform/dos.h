// DOS file and directory services. Names are DOS paths (drive letter, colon,
// backslash-separated components, 8.3 names), absolute or relative to the
// current drive and directory. Every call returns 0 or a DOS error code.
#ifndef TOLVANE_PLATFORM_DOS_H_
#define TOLVANE_PLATFORM_DOS_H_

#include <cstdint>

#include "short_string.h"

namespace dos {

// DOS error codes the services report.
constexpr int kOk = 0;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kInvalidHandle = 6;
constexpr int kInvalidDrive = 15;
constexpr int kNoMoreFiles = 18;
constexpr int kWriteFault = 29;
constexpr int kReadFault = 30;
constexpr int kDiskFull = 39;  // a write came through short

// Attribute bits of a directory entry, and the find-first mask that admits
// every kind of entry.
constexpr uint8_t kReadOnly = 0x01, kHidden = 0x02, kSystem = 0x04;
constexpr uint8_t kVolumeLabel = 0x08, kDirectory = 0x10, kArchive = 0x20;
constexpr uint8_t kAnyEntry = 0x3F;

enum class Access : uint8_t { kRead = 0, kReadWrite = 2 };

using Handle = int16_t;
using Path = ShortString<255>;

// Finds the first entry matching the name, which may hold the wildcards * and
// ? in its last component. 0 when one is found.
int FindFirst(const char* name, uint8_t attribute_mask);
int Open(const char* name, Access access, Handle& handle);
// Creates the file, or empties an existing one.
int Create(const char* name, Handle& handle);
// A full disk is no error: the count moved comes back short.
int Read(Handle handle, void* buffer, uint16_t count, uint16_t& moved);
int Write(Handle handle, const void* buffer, uint16_t count, uint16_t& moved);
int Seek(Handle handle, uint32_t position);
int FileSize(Handle handle, uint32_t& size);
int Close(Handle handle);
int Erase(const char* name);
int MakeDirectory(const char* name);
// The attribute bits of an existing file or directory.
int GetAttributes(const char* name, uint8_t& attributes);
// A leading drive letter and colon also make that drive current.
int ChangeDirectory(const char* name);
// The current drive and directory: "C:\" at a root, else "C:\DOOR" with no
// backslash at the end.
int GetCurrentDirectory(Path& path);
// Puts the file named source in the place of target, replacing it in one
// step; a read-only target refuses. Used to rewrite files whole.
int ReplaceFile(const char* source, const char* target);

// A short text for an error code, for messages: "access denied".
const char* ErrorText(int code);

}  // namespace dos

#endif  // TOLVANE_PLATFORM_DOS_H_
