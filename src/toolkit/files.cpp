// File services: existence test, block copy, whole-file rewriting and the
// door's lock.
#include "toolkit/files.h"

#include "platform/console.h"

int CopyMeterColumn = 0;
int CopyMeterRow = 0;

bool FileExists(const FileName& name) {
  bool exists = false;
  int code = LookFor(name.CStr(), exists);
  if (code != dos::kOk) FailOnFile("Cannot look for", name.CStr(), code);
  return exists;
}

int LookFor(const char* name, bool& exists) {
  int code = dos::FindFirst(name, dos::kAnyEntry);
  exists = code == dos::kOk;
  return exists || dos::MeansAbsent(code) ? dos::kOk : code;
}

namespace {

// The directory part of a name: "C:\DOOR" of "C:\DOOR\X", "C:\" of "C:\X",
// "" (the current directory) of a bare name.
dos::Path DirectoryOf(const FileName& name) {
  dos::Path path = name;
  int slash = path.length - 1;
  while (slash >= 0 && path.text[slash] != '\\') --slash;
  // What is kept is the name's own beginning, which always fits.
  if (slash < 0) {
    path.AssignCut(name.text, path.length >= 2 && path.text[1] == ':' ? 2 : 0);
  } else {
    path.AssignCut(name.text, slash == 2 && path.text[1] == ':' ? 3 : slash);
  }
  return path;
}

// Shows how far the copy has come, where the caller asked for it.
void ShowCopyMeter(uint32_t done, uint32_t size) {
  if (CopyMeterRow == 0) return;
  int column = WhereX(), row = WhereY();
  GotoXY(CopyMeterColumn, CopyMeterRow);
  WriteNumber(size == 0 ? 100 : static_cast<long>(static_cast<uint64_t>(done) * 100 / size));
  WriteText("% ");
  GotoXY(column, row);
}

// Moves the whole of source to target in blocks; false when a block came
// through short, the system reported an error on the way, or Ctrl-C was
// typed (it is looked for whenever the screen is brought up to date).
bool CopyBlocks(dos::Handle source, dos::Handle target) {
  static uint8_t buffer[CopyBlockSize];
  uint32_t size = 0, done = 0;
  if (dos::FileSize(source, size) != dos::kOk) return false;
  for (;;) {
    uint16_t read = 0, written = 0;
    if (dos::Read(source, buffer, CopyBlockSize, read) != dos::kOk) return false;
    if (read == 0) return true;
    if (dos::Write(target, buffer, read, written) != dos::kOk) return false;
    if (written != read) return false;
    done += read;
    if (ProgressDue()) {
      ShowCopyMeter(done, size);
      ShowProgress();
      if (BreakRequested()) return false;
    }
  }
}

// Whether target is source under another name; a missing target is not.
int SameFileAs(const FileName& source, const FileName& target, bool& same) {
  same = false;
  int code = dos::SameFile(source.CStr(), target.CStr(), same);
  return dos::MeansAbsent(code) ? dos::kOk : code;
}

// The meter's row is blank again once a copy is over.
void BlankCopyMeter() {
  if (CopyMeterRow == 0) return;
  int column = WhereX(), row = WhereY();
  GotoXY(1, CopyMeterRow);
  for (int i = 0; i < kScreenColumns; ++i) WriteChar(' ');
  GotoXY(column, row);
}

CopyResult CopyThroughTemporary(const FileName& source, const FileName& target,
                                DirectoryCommit commit) {
  if (source == target) return CopySameName;
  dos::Handle in = -1, out = -1;
  if (dos::Open(source.CStr(), dos::Access::kReadWrite, in) != dos::kOk) return CopyNoSource;
  bool same = false;
  if (SameFileAs(source, target, same) != dos::kOk || same) {
    dos::Close(in);
    return same ? CopySameName : CopyNoTarget;
  }
  dos::Path temporary;
  if (dos::CreateTemporary(DirectoryOf(target).CStr(), temporary, out) != dos::kOk) {
    dos::Close(in);
    return CopyNoTarget;
  }
  bool whole = CopyBlocks(in, out) && dos::Commit(out) == dos::kOk;
  // An error on closing can lose the last blocks written: the copy is then
  // as incomplete as after a short write.
  if (dos::Close(in) != dos::kOk) whole = false;
  if (dos::Close(out) != dos::kOk) whole = false;
  int error = dos::kOk;
  if (whole) error = dos::ReplaceFile(temporary.CStr(), target.CStr());
  if (!whole || error != dos::kOk) {
    dos::Erase(temporary.CStr());
    if (BreakRequested()) {
      BlankCopyMeter();
      CheckBreak();
    }
    return whole ? CopyNoTarget : CopyShortWrite;
  }
  // In place, but not known to be on the disk: as good as not copied.
  if (commit == DirectoryCommit::kWithEachCopy &&
      dos::CommitDirectory(DirectoryOf(target).CStr()) != dos::kOk) return CopyShortWrite;
  return CopyDone;
}

}  // namespace

CopyResult CopyFile(const FileName& source, const FileName& target, DirectoryCommit commit) {
  CopyResult result = CopyThroughTemporary(source, target, commit);
  BlankCopyMeter();
  return result;
}

int CopyToTemporary(const char* source, const char* directory, dos::Path& temporary) {
  dos::Handle in = -1, out = -1;
  int error = dos::Open(source, dos::Access::kRead, in);
  if (error != dos::kOk) return error;
  error = dos::CreateTemporary(directory, temporary, out);
  if (error != dos::kOk) {
    dos::Close(in);
    return error;
  }
  bool whole = CopyBlocks(in, out) && dos::Commit(out) == dos::kOk;
  if (!whole) error = dos::LastError() != dos::kOk ? dos::LastError() : dos::kWriteFault;
  dos::Close(in);
  int closed = dos::Close(out);
  if (error == dos::kOk) error = closed;
  if (error != dos::kOk) dos::Erase(temporary.CStr());
  return error;
}

void FailOnFile(const char* action, const char* name, int dos_error) {
  ShortString<255> message;
  message.Append(action);
  message.Append(" ");
  dos::Path full;
  bool relative = !(name[0] != 0 && name[1] == ':');
  if (relative && dos::GetCurrentDirectory(full) == dos::kOk) {
    message.Append(full);
    if (full.text[full.length - 1] != '\\') message.Append("\\");
  }
  message.Append(name);
  message.Append(": ");
  message.Append(dos::ErrorText(dos_error));
  message.Append(".");
  FailAndHalt(message.CStr());
}

int CheckReplaceable(const char* name) {
  bool exists = false;
  int error = LookFor(name, exists);
  if (error != dos::kOk || !exists) return error;
  dos::Handle probe = -1;
  uint8_t attributes = 0;
  error = dos::Open(name, dos::Access::kRead, probe);
  if (error == dos::kOk) error = dos::Close(probe);
  if (error == dos::kOk) error = dos::GetAttributes(name, attributes);
  if (error == dos::kOk && (attributes & dos::kReadOnly) != 0) error = dos::kAccessDenied;
  return error;
}

void BeginWholeFile(WholeFile& file, const FileName& name) {
  file.name = name;
  file.handle = -1;
  // A file of that name that may not be replaced refuses before anything is
  // done: a directory, a pipe or a device, or a read-only file.
  file.error = CheckReplaceable(name.CStr());
  if (file.error != dos::kOk) return;
  file.error = dos::CreateTemporary(DirectoryOf(file.name).CStr(), file.temporary, file.handle);
}

void WriteWholeFile(WholeFile& file, const char* bytes, int count) {
  if (file.error != dos::kOk) return;
  uint16_t moved = 0;
  file.error = dos::Write(file.handle, bytes, static_cast<uint16_t>(count), moved);
  if (file.error == dos::kOk && moved != count) file.error = dos::LastError();
}

void CommitWholeFile(WholeFile& file) {
  if (file.handle < 0) return;
  if (file.error == dos::kOk) file.error = dos::Commit(file.handle);
  int error = dos::Close(file.handle);
  file.handle = -1;
  if (file.error == dos::kOk) file.error = error;
}

void ReplaceWholeFile(WholeFile& file) {
  if (file.error != dos::kOk) return;
  file.error = dos::ReplaceFile(file.temporary.CStr(), file.name.CStr());
  if (file.error == dos::kOk) file.temporary.Clear();
}

void DiscardWholeFile(WholeFile& file) {
  if (file.handle >= 0) dos::Close(file.handle);
  file.handle = -1;
  if (!file.temporary.Empty()) dos::Erase(file.temporary.CStr());
  file.temporary.Clear();
}

int CompleteWholeFile(WholeFile& file) {
  CommitWholeFile(file);
  ReplaceWholeFile(file);
  if (file.error == dos::kOk) file.error = dos::CommitDirectory(DirectoryOf(file.name).CStr());
  if (file.error != dos::kOk) DiscardWholeFile(file);
  return file.error;
}

void FinishWholeFile(WholeFile& file) {
  if (CompleteWholeFile(file) != dos::kOk) FailOnFile("Cannot write", file.name.CStr(), file.error);
}

bool LockDoor(const char* directory, dos::Handle& lock) {
  constexpr int kTries = 20, kWait = 100;  // two seconds in all
  for (int attempt = 0;; ++attempt) {
    int code = dos::LockDirectory(directory, lock);
    if (code == dos::kOk) return true;
    if (code != dos::kLockViolation) FailOnFile("Cannot hold", directory, code);
    if (attempt == kTries) return false;
    Pause(kWait);
  }
}

void UnlockDoor(dos::Handle lock) { dos::Unlock(lock); }
