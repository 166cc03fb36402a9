// File services: existence test, block copy, whole-file rewriting.
#include "toolkit/files.h"

#include "platform/console.h"

bool FileExists(const FileName& name) {
  return dos::FindFirst(name.CStr(), dos::kAnyEntry) == dos::kOk;
}

namespace {

// Moves the whole of source to target in blocks; false when a block came
// through short or the system reported an error on the way.
bool CopyBlocks(dos::Handle source, dos::Handle target) {
  static uint8_t buffer[CopyBlockSize];
  for (;;) {
    uint16_t read = 0, written = 0;
    if (dos::Read(source, buffer, CopyBlockSize, read) != dos::kOk) return false;
    if (read == 0) return true;
    if (dos::Write(target, buffer, read, written) != dos::kOk) return false;
    if (written != read) return false;
  }
}

}  // namespace

CopyResult CopyFile(const FileName& source, const FileName& target) {
  if (source == target) return CopySameName;
  dos::Handle in = -1, out = -1;
  if (dos::Open(source.CStr(), dos::Access::kReadWrite, in) != dos::kOk) return CopyNoSource;
  if (dos::Create(target.CStr(), out) != dos::kOk) {
    dos::Close(in);
    return CopyNoTarget;
  }
  bool whole = CopyBlocks(in, out);
  // An error on closing can lose the last blocks written: the copy is then
  // as incomplete as after a short write.
  if (dos::Close(in) != dos::kOk) whole = false;
  if (dos::Close(out) != dos::kOk) whole = false;
  return whole ? CopyDone : CopyShortWrite;
}

void FailOnFile(const char* action, const char* name, int dos_error) {
  ShortString<255> message(action);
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

void BeginWholeFile(WholeFile& file, const char* name) {
  file.name = name;
  file.temporary = name;
  int dot = -1;
  for (int i = 0; i < file.temporary.length; ++i)
    if (file.temporary.text[i] == '.') dot = i;
  if (dot >= 0 && file.temporary.length - dot == 4)
    file.temporary.Assign(file.temporary.text, file.temporary.length - 1);
  else if (dot < 0)
    file.temporary.Append(".$$");
  file.temporary.Append("$");

  // A file of that name that may not be written refuses before anything is
  // done, as creating it over the old one would.
  dos::Handle probe = -1;
  if (FileExists(file.name)) {
    int error = dos::Open(name, dos::Access::kReadWrite, probe);
    if (error != dos::kOk) FailOnFile("Cannot write", name, error);
    dos::Close(probe);
  }
  int error = dos::Create(file.temporary.CStr(), file.handle);
  if (error != dos::kOk) FailOnFile("Cannot create", file.temporary.CStr(), error);
}

void WriteWholeFile(WholeFile& file, const char* bytes, int count) {
  uint16_t moved = 0;
  int error = dos::Write(file.handle, bytes, static_cast<uint16_t>(count), moved);
  if (error == dos::kOk && moved != count) error = dos::kDiskFull;
  if (error != dos::kOk) {
    dos::Close(file.handle);
    dos::Erase(file.temporary.CStr());
    FailOnFile("Cannot write", file.name.CStr(), error);
  }
}

void FinishWholeFile(WholeFile& file) {
  int error = dos::Close(file.handle);
  if (error == dos::kOk) error = dos::ReplaceFile(file.temporary.CStr(), file.name.CStr());
  if (error != dos::kOk) {
    dos::Erase(file.temporary.CStr());
    FailOnFile("Cannot write", file.name.CStr(), error);
  }
}
