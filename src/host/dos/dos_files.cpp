// The DOS file services on DOS itself: each one an interrupt 21h call or a
// few. DOS finds names (drive letters, 8.3 names, case), so this file only
// adds what the services promise beyond DOS: only plain files open, no
// wildcards where one entry is meant, temporary files under names no other
// run uses, a replacement that never loses the old file, and a lock that
// copies of the tools on machines sharing the folder see.
#include "platform/dos.h"
#include "platform/dos_host.h"
#include "platform/dos_names.h"
#include "host/common/last_error.h"
#include "host/common/temporary_names.h"
#include "host/dos/dos_host.h"

namespace dos {
namespace {

using pc::Registers;
using pc::Word;

uint8_t transfer_area[128];  // find first's disk transfer area
uint32_t run_mark = 0;       // five base-36 digits in this run's temporary names
Path start_directory;

// The door's lock: a directory made in the door's directory, which a copy
// of the tools on another machine sharing the folder (another DOSBox
// window, another node of a networked board) finds there. Making a
// directory is one step everywhere, on a file server and in a DOS
// emulator's mounted folder alike; create-new is not (an emulator may look
// for the name, then create the file, and two copies both win). One a run;
// removed at every exit (doshost::LeaveProgram).
constexpr char kLockName[] = "TOLVANE.LCK";
constexpr Handle kLockHandle = 0x7FFF;  // no file stays open for it
Path lock_file;  // in full; empty while no lock is held
Handle lock_handle = -1;

// What DOS says of the codes the services have no name for.
const char* DosErrorWords(int code) {
  switch (code) {
    case 1: return "invalid function";
    case 12: return "invalid access code";
    case 20: return "unknown unit";
    case 21: return "the drive is not ready";
    case 23: return "data error";
    case 25: return "seek error";
    case 26: return "unknown media type";
    case 27: return "sector not found";
    case 34: return "invalid disk change";
    case 65: return "network access denied";
    case 82: return "the directory is full";
    default: return "error";
  }
}

// The services' code for a DOS error code; kHostError keeps DOS's words.
int Translate(int code) {
  switch (code) {
    case kOk: case kFileNotFound: case kPathNotFound: case kTooManyOpenFiles:
    case kAccessDenied: case kInvalidHandle: case kInsufficientMemory: case kInvalidDrive:
    case kNotSameDevice: case kNoMoreFiles: case kWriteProtected: case kWriteFault:
    case kReadFault: case kGeneralFailure: case kSharingViolation: case kLockViolation:
    case kDiskFull: case kFileExists:
      return code;
    default: break;
  }
  ShortString<63> text;
  text.Append(DosErrorWords(code));
  text.Append(" (DOS error ");
  char digits[4] = {static_cast<char>('0' + code / 100 % 10), static_cast<char>('0' + code / 10 % 10),
                    static_cast<char>('0' + code % 10), ')'};
  int skip = code < 10 ? 2 : code < 100 ? 1 : 0;  // DOS's codes lie below 256
  text.Append(digits + skip, 4 - skip);
  KeepHostErrorText(text.CStr());
  return kHostError;
}

int Fail(int dos_code) { return Report(Translate(dos_code)); }

// Interrupt 21h with a name in DS:DX.
int DosWithName(uint16_t ax, const char* name, Registers& r) {
  r.ax = ax;
  r.dx = pc::Offset(name);
  return doshost::Dos(r);
}

bool IsRoot(const char* name) {
  return IsDriveLetter(UpperCaseLetter(static_cast<uint8_t>(name[0]))) && name[1] == ':' &&
         IsSeparator(name[2]) && name[3] == 0;
}

// A handle that DOS opened on a device (CON, NUL, a printer) is closed
// again: only plain files are door files.
int KeepPlainFile(uint16_t opened, Handle& handle) {
  Registers r;
  r.ax = 0x4400;
  r.bx = opened;
  int code = doshost::Dos(r);
  if (code == kOk && (r.dx & 0x80) != 0) code = kNotAFile;
  if (code != kOk) {
    Registers close;
    close.ax = 0x3E00;
    close.bx = opened;
    doshost::Dos(close);
    return code;
  }
  handle = static_cast<Handle>(opened);
  return kOk;
}

// Opens or creates through function ax (3Dh, 3Ch, 5Bh) with CX = 0.
int OpenThrough(uint16_t ax, const char* name, Handle& handle) {
  Registers r;
  int code = DosWithName(ax, name, r);
  return code != kOk ? Translate(code) : KeepPlainFile(r.ax, handle);
}

// DOS's own full form of a name ("C:\DOOR\X"), as function 60h gives it.
int TrueName(const char* name, Path& full) {
  char buffer[128];
  Registers r;
  r.ax = 0x6000;
  r.si = pc::Offset(name);
  r.di = pc::Offset(buffer);
  int code = doshost::Dos(r);
  if (code != kOk) return Translate(code);
  full = buffer;
  return kOk;
}

// A temporary file of an earlier run. Leftovers are cleared only while the
// door is held, and a copy of the tools at work on another machine that
// shares the folder writes only while it holds the door: whatever is not
// this run's is left over from one that was stopped.
bool IsLeftover(const char* name) {
  unsigned long maker = 0;
  return IsTemporaryName(name, maker) && maker != run_mark;
}

void WithSeparator(Path& dir) {
  if (dir.length > 0 && dir.text[dir.length - 1] != '\\') dir.Append('\\');
}

// Erases the leftovers in dir (ending in a backslash), one search at a time;
// one that cannot be erased ends the clearing. Without erase it only looks;
// true when it found one.
bool ClearLeftoversIn(const Path& dir, bool erase) {
  Path pattern = dir;
  pattern.Append(kTemporaryPattern);
  for (;;) {
    Registers r;
    r.cx = 0;  // plain files, read-only ones too
    int code = DosWithName(0x4E00, pattern.CStr(), r);
    const char* found = reinterpret_cast<const char*>(transfer_area + 0x1E);
    while (code == kOk && !IsLeftover(found)) {
      r.ax = 0x4F00;
      code = doshost::Dos(r);
    }
    if (code != kOk || !erase) return code == kOk;
    Path leftover = dir;
    leftover.Append(found);
    if (DosWithName(0x4100, leftover.CStr(), r) != kOk) return true;
  }
}

// Some entry has the name (a network drive may deny access to it rather
// than say that it exists).
bool Taken(const char* name) {
  Registers r;
  return DosWithName(0x4300, name, r) == kOk;
}

// The directory a name stands for, in full and ending in a backslash.
int FullDirectory(const char* name, Path& full) {
  int code = TrueName(name[0] == 0 ? "." : name, full);
  if (code != kOk) return code;
  uint8_t attributes = 0;
  if (!IsRoot(full.CStr())) {
    code = GetAttributes(full.CStr(), attributes);
    if (code != kOk) return MeansAbsent(code) ? kPathNotFound : code;
    if ((attributes & kDirectory) == 0) return kPathNotFound;
  }
  WithSeparator(full);
  return kOk;
}

// A name beside target for the old file while the new one takes its
// place: "~TL", the run's mark, ".B" and two digits; one not in use.
int BackupName(const char* target, Path& backup) {
  Path dir;
  dir.AssignCut(target);  // a DOS name: it fits
  int cut = dir.length;
  while (cut > 0 && dir.text[cut - 1] != '\\' && dir.text[cut - 1] != ':') --cut;
  dir.Truncate(cut);
  for (unsigned count = 0; count < kTemporaryNamesPerMaker; ++count) {
    backup = dir;
    backup.Append(MakeTemporaryName(run_mark, count, 'B'));
    Registers r;
    int code = DosWithName(0x4300, backup.CStr(), r);
    if (MeansAbsent(code)) return kOk;
    if (code != kOk) return Translate(code);
  }
  return kFileExists;
}

int Rename(const char* from, const char* to) {
  Registers r;
  r.di = pc::Offset(to);
  return Translate(DosWithName(0x5600, from, r));
}

}  // namespace

// One entry named without wildcards is looked for by its attributes,
// which DOS reads from the disk: a DOS emulator's search of a shared folder
// answers from a listing it read earlier, and would miss a file that a
// copy of the tools on another machine has made since.
int FindFirst(const char* name, uint8_t attribute_mask) {
  if (name[0] == 0) return Report(kFileNotFound);
  Registers r;
  if (!HasWildcards(name)) {
    int code = DosWithName(0x4300, name, r);
    if (code == kOk && (pc::Low(r.cx) & (kHidden | kSystem | kDirectory) & ~attribute_mask) != 0)
      code = kFileNotFound;
    return Fail(code);
  }
  r.cx = attribute_mask;
  return Fail(DosWithName(0x4E00, name, r));
}

int Open(const char* name, Access access, Handle& handle) {
  if (name[0] == 0 || HasWildcards(name)) return Report(kFileNotFound);
  return Report(OpenThrough(Word(0x3D, static_cast<uint8_t>(access)), name, handle));
}

int Create(const char* name, Handle& handle) {
  if (name[0] == 0) return Report(kFileNotFound);
  if (HasWildcards(name)) return Report(kPathNotFound);
  return Report(OpenThrough(0x3C00, name, handle));
}

int CreateNew(const char* name, Handle& handle) {
  if (name[0] == 0) return Report(kFileNotFound);
  if (HasWildcards(name)) return Report(kPathNotFound);
  return Report(OpenThrough(0x5B00, name, handle));
}

int ClearLeftovers(const char* directory) {
  Path dir;
  int code = FullDirectory(directory, dir);
  if (code != kOk) return Report(code);
  ClearLeftoversIn(dir, true);
  return kOk;
}

int FindLeftovers(const char* directory, bool& found) {
  Path dir;
  found = false;
  int code = FullDirectory(directory, dir);
  if (code != kOk) return Report(code);
  found = ClearLeftoversIn(dir, false);
  return kOk;
}

int CreateTemporary(const char* directory, Path& name, Handle& handle) {
  Path dir;
  int code = FullDirectory(directory, dir);
  if (code != kOk) return Report(code);
  return Report(CreateUnderFreeName(dir, run_mark, name, [&](const Path& full, const char*) {
    int made = OpenThrough(0x5B00, full.CStr(), handle);
    return made == kAccessDenied && Taken(full.CStr()) ? kFileExists : made;
  }));
}

namespace {

// Reads (3Fh) or writes (40h) count bytes at buffer through the handle.
int Transfer(uint16_t function, Handle handle, const void* buffer, uint16_t count,
             uint16_t& moved) {
  moved = 0;
  Registers r;
  r.ax = function;
  r.bx = static_cast<uint16_t>(handle);
  r.cx = count;
  r.dx = pc::Offset(buffer);
  int code = doshost::Dos(r);
  if (code != kOk) return Fail(code);
  moved = r.ax;
  return kOk;
}

}  // namespace

int Read(Handle handle, void* buffer, uint16_t count, uint16_t& moved) {
  return Transfer(0x3F00, handle, buffer, count, moved);
}

int Write(Handle handle, const void* buffer, uint16_t count, uint16_t& moved) {
  int code = Transfer(0x4000, handle, buffer, count, moved);
  if (code != kOk) return code;
  if (moved < count) Report(kDiskFull);  // DOS tells a full disk by the count alone
  return kOk;
}

namespace {

int SeekTo(Handle handle, uint8_t origin, uint32_t offset, uint32_t& position) {
  Registers r;
  r.ax = Word(0x42, origin);
  r.bx = static_cast<uint16_t>(handle);
  r.cx = static_cast<uint16_t>(offset >> 16);
  r.dx = static_cast<uint16_t>(offset & 0xFFFF);
  int code = doshost::Dos(r);
  if (code != kOk) return Translate(code);
  position = static_cast<uint32_t>(r.dx) << 16 | r.ax;
  return kOk;
}

}  // namespace

int Seek(Handle handle, uint32_t position) {
  uint32_t now = 0;
  return Report(SeekTo(handle, 0, position, now));
}

int FileSize(Handle handle, uint32_t& size) {
  uint32_t here = 0, back = 0;
  int code = SeekTo(handle, 1, 0, here);
  if (code == kOk) code = SeekTo(handle, 2, 0, size);
  if (code == kOk) code = SeekTo(handle, 0, here, back);
  return Report(code);
}

int Commit(Handle handle) {
  Registers r;
  r.ax = 0x6800;
  r.bx = static_cast<uint16_t>(handle);
  int code = doshost::Dos(r);
  if (code == 1) {  // before DOS 3.3: closing a duplicate writes the file out
    r.ax = 0x4500;
    r.bx = static_cast<uint16_t>(handle);
    code = doshost::Dos(r);
    if (code == kOk) {
      r.bx = r.ax;
      r.ax = 0x3E00;
      code = doshost::Dos(r);
    }
  }
  return Fail(code);
}

int Close(Handle handle) {
  Registers r;
  r.ax = 0x3E00;
  r.bx = static_cast<uint16_t>(handle);
  return Fail(doshost::Dos(r));
}

int Erase(const char* name) {
  if (name[0] == 0 || HasWildcards(name)) return Report(kFileNotFound);
  Registers r;
  int code = DosWithName(0x4100, name, r);
  uint8_t attributes = 0;
  if (code == kFileNotFound && GetAttributes(name, attributes) == kOk) code = kAccessDenied;
  return Fail(code);
}

// Under DOS the drives are DOS's own.
bool DrivesAssumed() { return false; }

int MayErase(const char* name) {
  uint8_t attributes = 0;
  int code = GetAttributes(name, attributes);
  if (code != kOk) return code;
  return (attributes & (kDirectory | kReadOnly | kVolumeLabel)) != 0 ? Report(kAccessDenied) : kOk;
}

int MakeDirectory(const char* name) {
  if (name[0] == 0) return Report(kFileNotFound);
  if (HasWildcards(name)) return Report(kPathNotFound);
  Registers r;
  return Fail(DosWithName(0x3900, name, r));
}

int GetAttributes(const char* name, uint8_t& attributes) {
  if (name[0] == 0 || HasWildcards(name)) return Report(kFileNotFound);
  if (IsRoot(name)) {  // DOS keeps no entry for a root: a drive that is there has one
    Registers r;
    r.ax = 0x3600;  // free disk space: AX is FFFFh for a drive that is not there
    r.dx = static_cast<uint16_t>(UpperCaseLetter(static_cast<uint8_t>(name[0])) - 'A' + 1);
    pc::Interrupt<0x21>(r);
    if (r.ax == 0xFFFF) return Report(kInvalidDrive);
    attributes = kDirectory;
    return kOk;
  }
  Registers r;
  int code = DosWithName(0x4300, name, r);
  if (code == kOk) attributes = pc::Low(r.cx);
  return Fail(code);
}

int ChangeDirectory(const char* name) {
  if (name[0] == 0 || HasWildcards(name)) return Report(kPathNotFound);
  uint8_t drive = UpperCaseLetter(static_cast<uint8_t>(name[0]));
  bool has_drive = IsDriveLetter(static_cast<char>(drive)) && name[1] == ':';
  Registers r;
  if (!has_drive || name[2] != 0) {
    int code = DosWithName(0x3B00, name, r);
    if (code != kOk) return Fail(code == kFileNotFound ? kPathNotFound : code);
  }
  if (!has_drive) return kOk;
  r.ax = 0x0E00;
  r.dx = static_cast<uint16_t>(drive - 'A');
  doshost::Dos(r);
  r.ax = 0x1900;
  doshost::Dos(r);
  return pc::Low(r.ax) == drive - 'A' ? kOk : Report(kInvalidDrive);
}

int GetCurrentDirectory(Path& path) {
  Registers r;
  r.ax = 0x1900;
  doshost::Dos(r);
  char drive = static_cast<char>('A' + pc::Low(r.ax));
  char dir[68];
  r.ax = 0x4700;
  r.dx = 0;
  r.si = pc::Offset(dir);
  int code = doshost::Dos(r);
  if (code != kOk) return Fail(code);
  path.Clear();
  path.Append(drive);
  path.Append(":\\");
  path.Append(dir);
  return kOk;
}

// DOS renames only onto a free name. The old file first moves aside under
// a name of its own, then the new one takes its name, and only then is the
// old one erased: a failure on the way puts the old file back, and nothing
// is erased before both renames are done. A power cut between the two
// renames leaves the old file under its ~TLnnnnn.Bnn name, which no later
// run clears.
int ReplaceFile(const char* source, const char* target) {
  if (HasWildcards(source) || HasWildcards(target)) return Report(kFileNotFound);
  uint8_t attributes = 0;
  int code = GetAttributes(source, attributes);
  if (code != kOk) return code;
  if ((attributes & kDirectory) != 0) return Report(kAccessDenied);
  code = GetAttributes(target, attributes);
  if (MeansAbsent(code)) return Report(Rename(source, target));
  if (code != kOk) return code;
  if ((attributes & (kDirectory | kReadOnly)) != 0) return Report(kAccessDenied);
  Path backup;
  code = BackupName(target, backup);
  if (code == kOk) code = Rename(target, backup.CStr());
  if (code != kOk) return Report(code);
  code = Rename(source, target);
  if (code != kOk) {
    Rename(backup.CStr(), target);
    return Report(code);
  }
  Registers r;
  DosWithName(0x4100, backup.CStr(), r);  // what cannot be erased now goes with a later run
  return kOk;
}

int CommitDirectory(const char*) {
  Registers r;
  r.ax = 0x0D00;  // writes every buffer DOS holds out to its disk
  doshost::Dos(r);
  return kOk;
}

int SameFile(const char* a, const char* b, bool& same) {
  uint8_t attributes = 0;
  int code = GetAttributes(a, attributes);
  if (code == kOk) code = GetAttributes(b, attributes);
  if (code != kOk) return code;
  Path full_a, full_b;
  code = TrueName(a, full_a);
  if (code == kOk) code = TrueName(b, full_b);
  if (code != kOk) return Report(code);
  same = full_a == full_b;
  return kOk;
}

int NameIsUnique(const char*) { return kOk; }  // DOS spells every name one way

int LockDirectory(const char* name, Handle& lock) {
  if (!lock_file.Empty()) return Report(kLockViolation);
  Path file;
  int code = FullDirectory(name, file);
  if (code != kOk) return Report(code);
  file.Append(kLockName);
  Registers r;
  code = DosWithName(0x3900, file.CStr(), r);
  // DOS denies access to a name that is taken, by a directory or a file.
  if (code == kAccessDenied && Taken(file.CStr())) return Report(kLockViolation);
  if (code != kOk) return Report(code);
  lock_file = file;
  lock = lock_handle = kLockHandle;
  return kOk;
}

int Unlock(Handle lock) {
  if (lock_file.Empty() || lock != lock_handle) return Report(kInvalidHandle);
  Registers r;
  int removed = DosWithName(0x3A00, lock_file.CStr(), r);
  lock_file.Clear();
  return Fail(removed);
}

void LockAdvice(const char* directory, Path& advice) {
  Path file;
  advice.Clear();
  if (FullDirectory(directory, file) != kOk) return;
  advice = " If no tool is at work there, a run that was cut off left ";
  advice.Append(file);
  advice.Append(kLockName);
  advice.Append(": remove it (RD).");
}

// DOS's paths and drives are its own: nothing to map.
void ShortPathAdvice(Path& advice) { advice.Clear(); }
const char* DriveMapAdvice() { return ""; }

void CurrentHostFolder(Path& folder) {
  if (GetCurrentDirectory(folder) != kOk) folder.Clear();
}

}  // namespace dos

namespace doshost {

int Dos(pc::Registers& r) {
  pc::Interrupt<0x21>(r);
  if (!r.carry) return dos::kOk;
  if (r.ax == 83) return (dos_critical_error & 0xFF) + dos::kWriteProtected;
  return r.ax;
}

void InitFiles() {
  pc::SetVector(0x23, dos_break_handler);
  pc::SetVector(0x24, dos_critical_handler);
  pc::Registers r;
  r.ax = 0x1A00;
  r.dx = pc::Offset(dos::transfer_area);
  Dos(r);
  // The BIOS tick count at start: no two runs one after the other share it.
  dos::run_mark = pc::PeekLong(0x40, 0x6C) % (36UL * 36 * 36 * 36 * 36);
  dos::Path start;
  if (dos::GetCurrentDirectory(start) == dos::kOk) dos::start_directory = start;
  dos::SetDriveMapDescription("Drive map: DOS's own drives\n");
}

void LeaveProgram(int exit_code) {
  if (!dos::lock_file.Empty()) dos::Unlock(dos::lock_handle);
  if (!dos::start_directory.Empty()) dos::ChangeDirectory(dos::start_directory.CStr());
  pc::Registers r;
  r.ax = pc::Word(0x4C, static_cast<uint8_t>(exit_code));
  pc::Interrupt<0x21>(r);
  for (;;) {
  }
}

}  // namespace doshost
