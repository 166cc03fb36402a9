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
constexpr int kInsufficientMemory = 8;
constexpr int kInvalidDrive = 15;
constexpr int kNotSameDevice = 17;
constexpr int kNoMoreFiles = 18;
constexpr int kWriteProtected = 19;  // a read-only disk or file system
constexpr int kWriteFault = 29;
constexpr int kReadFault = 30;
constexpr int kGeneralFailure = 31;  // an input/output error of the disk
constexpr int kSharingViolation = 32;
constexpr int kLockViolation = 33;   // another program holds the lock
constexpr int kDiskFull = 39;        // a write came through short
constexpr int kFileExists = 80;
// Reasons a host gives that DOS has no code for.
constexpr int kFileTooLarge = 0x100;
constexpr int kNotAFile = 0x101;      // a pipe, device or socket
constexpr int kSymbolicLink = 0x102;  // never written through
// The name fits several entries that differ only in case and none is spelt
// exactly as asked; ErrorText names them.
constexpr int kAmbiguousName = 0x103;
constexpr int kHostError = 0x1FF;  // any other; ErrorText gives the host's words

// Only these mean that a name is not there; any other failure to look is a
// failure, never an absence.
constexpr bool MeansAbsent(int code) {
  return code == kFileNotFound || code == kPathNotFound || code == kNoMoreFiles ||
         code == kInvalidDrive;
}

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
// Opens an existing file; only plain files open (kNotAFile for a pipe or a
// device), and one opened for writing never through a symbolic link.
int Open(const char* name, Access access, Handle& handle);
// Creates the file, or empties an existing one.
int Create(const char* name, Handle& handle);
// Creates a file that must not exist yet: kFileExists when it does.
int CreateNew(const char* name, Handle& handle);
// Creates a new file under a name no other run uses, in the directory
// ("" for the current one); name receives it.
int CreateTemporary(const char* directory, Path& name, Handle& handle);
// Erases the temporary files that runs stopped before they could tidy up
// left in the directory ("" for the current one): those of no program that
// still runs. Called only while the door is held, so that no tool at work
// loses its file.
int ClearLeftovers(const char* directory);
// Whether ClearLeftovers would erase a file in the directory now, by the
// same rule; erases nothing.
int FindLeftovers(const char* directory, bool& found);
// A full disk is no error: the count moved comes back short, and
// LastError tells why. A write of 0 bytes cuts the file at the position.
int Read(Handle handle, void* buffer, uint16_t count, uint16_t& moved);
int Write(Handle handle, const void* buffer, uint16_t count, uint16_t& moved);
int Seek(Handle handle, uint32_t position);
int FileSize(Handle handle, uint32_t& size);
// Makes sure what was written has reached the disk.
int Commit(Handle handle);
int Close(Handle handle);
// The code of the last failure, also of a write that came through short.
int LastError();
int Erase(const char* name);
// Whether Erase would take the file away, asked without changing anything:
// a plain file that is not read-only, in a directory whose rights (a sticky
// one's included) let this program remove it. 0 or the DOS error code.
int MayErase(const char* name);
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
// Makes sure the directory's entries (a file replaced, made or erased) have
// reached the disk.
int CommitDirectory(const char* name);
// True in same when the two names are one file, whatever their spelling.
int SameFile(const char* a, const char* b, bool& same);
// Each component of the full name is the only entry of its directory that
// DOS would find by that name: a program that sees the disk through DOS
// cannot be led to a namesake. kAmbiguousName names the two.
int NameIsUnique(const char* name);
// Holds the directory for this program alone while it writes there; another
// program that asks meanwhile gets kLockViolation at once. The hold ends
// with Unlock or with the program, however it ends.
int LockDirectory(const char* name, Handle& lock);
int Unlock(Handle lock);

// The drive map in use, a line at a time, for the sysop: first where it
// came from, then one line for each drive. False past the last line.
bool DriveMapLine(int index, Path& line);

// True when no drive map was set and the drive letters are only assumed
// (C: standing for the host's root): a stored DOS path is then right only
// where the DOS emulator mounts that same folder as C:.
bool DrivesAssumed();

// The host folder that the current directory stands for, for messages that
// tell the sysop how to map a drive onto it ("/srv/bbs/door").
void CurrentHostFolder(Path& folder);

// Advice that only the host can give, each a whole sentence for the sysop
// (empty where the host has none):
// how to give the door a short DOS path, as a drive mapped onto the door's
// folder is written on this host ("... TOLVANE_DRIVES='D=/srv/bbs/door'
// ..." on POSIX, "set TOLVANE_DRIVES=D=C:\BBS\DOOR" on Windows; none
// under DOS, whose paths are DOS's own);
void ShortPathAdvice(Path& advice);
// what to look at when a directory a file names cannot be entered: whether
// the drives are mapped as when it was named (none under DOS);
const char* DriveMapAdvice();
// what to do when LockDirectory found the directory held but no tool may be
// at work there: the lock a run that was cut off (a power cut) left, and
// how to take it away (under DOS, whose lock is a directory that stays; none
// where the lock goes with the program that held it). It follows a
// message, so it begins with a blank.
void LockAdvice(const char* directory, Path& advice);

// A short text for an error code, for messages: "access denied".
const char* ErrorText(int code);
// The words for kAmbiguousName and kHostError, which only the host knows.
const char* HostErrorText(int code);

}  // namespace dos

#endif  // TOLVANE_PLATFORM_DOS_H_
