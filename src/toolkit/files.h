// File services shared by both tools: the existence test, the block copy
// with its result codes, and whole-file rewriting through a temporary file.
#ifndef TOLVANE_TOOLKIT_FILES_H_
#define TOLVANE_TOOLKIT_FILES_H_

#include <cstdint>

#include "platform/dos.h"
#include "platform/short_string.h"

using FileName = ShortString<255>;

using CopyResult = uint8_t;
constexpr CopyResult CopyDone = 0;
constexpr CopyResult CopySameName = 1;
constexpr CopyResult CopyNoSource = 2;
constexpr CopyResult CopyNoTarget = 3;
constexpr CopyResult CopyShortWrite = 4;

constexpr uint16_t CopyBlockSize = 2048;

// True when a directory entry of any kind matches the name (wildcards too).
bool FileExists(const FileName& name);

// Copies source to target, creating or emptying the target.
CopyResult CopyFile(const FileName& source, const FileName& target);

// Appends a backslash and the name to a directory path; a root (C:\)
// already ends in one.
template <int Max>
void JoinPath(ShortString<Max>& path, const char* name) {
  if (path.Empty() || path.text[path.length - 1] != '\\') path.Append('\\');
  path.Append(name);
}

// Ends the program with a message naming the file and the reason:
// "Cannot write C:\DOOR\TOLVANE.CFG: access denied."
[[noreturn]] void FailOnFile(const char* action, const char* name, int dos_error);

// A file rewritten whole: the new contents go to a temporary file beside it
// ("TOLVANE.CF$" for "TOLVANE.CFG"), which then takes the old file's place
// in one step, so a full disk or a crash never leaves a half-written file.
// Any failure ends the program with a message naming the file.
struct WholeFile {
  FileName name;
  FileName temporary;
  dos::Handle handle = -1;
};
void BeginWholeFile(WholeFile& file, const char* name);
void WriteWholeFile(WholeFile& file, const char* bytes, int count);
void FinishWholeFile(WholeFile& file);

#endif  // TOLVANE_TOOLKIT_FILES_H_
