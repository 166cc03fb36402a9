// File services shared by both tools: the existence test, the block copy
// with its result codes, whole-file rewriting through a temporary file,
// the message for a failed file step, and the door's lock.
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

// True when a directory entry of any kind matches the name (wildcards too);
// false only when the name is not there. A failure to look ends the
// program with a message naming the file and the reason.
bool FileExists(const FileName& name);
// The same look for steps that must tidy up before they fail: the DOS error
// code, and in exists whether the name is there.
int LookFor(const char* name, bool& exists);

// Copies source to target through a temporary file beside the target, which
// takes the target's place only when the copy is whole and on the disk: an
// existing target stays as it was until then, and a copy that fails leaves
// nothing behind. CopySameName also when the two names are one file. After
// a failure dos::LastError() tells why. Ctrl-C stops a copy (nothing is
// left of it) and then the program.
//
// The copy's name reaches the disk with it, unless the caller copies many
// files into one directory and commits that directory once after the last
// (kByCaller); until then a power cut may leave the directory without it.
enum class DirectoryCommit : uint8_t { kWithEachCopy, kByCaller };
CopyResult CopyFile(const FileName& source, const FileName& target,
                    DirectoryCommit commit = DirectoryCommit::kWithEachCopy);

// Copies the file into a new temporary file in the directory ("" for the
// current one), whole and on the disk; temporary receives its name. The DOS
// error code; after a failure nothing is left of the copy.
int CopyToTemporary(const char* source, const char* directory, dos::Path& temporary);

// While a long copy runs, the screen follows it: with CopyMeterRow set (not
// 0), CopyFile shows the share copied so far ("42%") at (CopyMeterColumn,
// CopyMeterRow) whenever the terminal is brought up to date. The row is
// the meter's own: CopyFile blanks it whole when the copy is over, whatever
// the outcome, also before Ctrl-C ends the program.
extern int CopyMeterColumn;
extern int CopyMeterRow;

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

// A file rewritten whole: the new contents go to a temporary file beside it,
// which then takes the old file's place in one step, so a full disk or a
// crash never leaves a half-written file. The steps stop at the first
// failure and keep it in `error`; the file itself changes only in
// ReplaceWholeFile.
struct WholeFile {
  FileName name;
  dos::Path temporary;
  dos::Handle handle = -1;
  int error = dos::kOk;
};
// Whether the file may be replaced: a plain file that is not read-only, or
// none. The DOS error code.
int CheckReplaceable(const char* name);
// Checks that the file may be replaced and creates the temporary file.
void BeginWholeFile(WholeFile& file, const FileName& name);
void WriteWholeFile(WholeFile& file, const char* bytes, int count);
// Puts the new contents on the disk and closes the temporary file.
void CommitWholeFile(WholeFile& file);
// The temporary file takes the file's place.
void ReplaceWholeFile(WholeFile& file);
// Takes the temporary file away again; the file stays as it was.
void DiscardWholeFile(WholeFile& file);
// Commits and replaces, and makes sure the directory's entry is on the
// disk; on a failure the temporary file is taken away. The DOS error code.
int CompleteWholeFile(WholeFile& file);
// The same, and a failure ends the program with a message naming the file.
void FinishWholeFile(WholeFile& file);

// Holds the door's directory while this run writes there, so that two tools
// at work in one door never mix their changes. Waits about two seconds for
// another tool to finish; false when the door stays busy. A failure to lock
// ends the program with a message.
bool LockDoor(const char* directory, dos::Handle& lock);
void UnlockDoor(dos::Handle lock);

#endif  // TOLVANE_TOOLKIT_FILES_H_
