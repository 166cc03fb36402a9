// Catalogue, word total and category file operations.
#include "formats/category_files.h"

#include "formats/door_journal.h"
#include "formats/text_lines.h"
#include "platform/console.h"
#include "toolkit/files.h"

int OpenCatalogue(CatalogueReader& reader) {
  reader.filled = reader.at = 0;
  reader.records = reader.taken = 0;
  reader.error = dos::Open(kCatalogueFile, dos::Access::kRead, reader.handle);
  if (reader.error != dos::kOk) return reader.error;
  uint32_t size = 0;
  reader.error = dos::FileSize(reader.handle, size);
  if (reader.error != dos::kOk) {
    CloseCatalogue(reader);
    return reader.error;
  }
  reader.records = static_cast<int32_t>(size / kCatalogueRecordSize);
  return dos::kOk;
}

namespace {

// The next record's bytes in the block, reading the next block when this
// one is used up; null after the last record or on a failure.
const uint8_t* NextRecordBytes(CatalogueReader& reader) {
  if (reader.handle < 0 || reader.taken == reader.records) return nullptr;
  if (reader.at == reader.filled) {
    reader.at = 0;
    reader.error = dos::Read(reader.handle, reader.block, sizeof reader.block, reader.filled);
    // The file was measured when it was opened: a record short of its
    // bytes now is a failure to read, not the end of the catalogue.
    if (reader.error == dos::kOk && reader.filled < kCatalogueRecordSize) reader.error = dos::kReadFault;
    if (reader.error != dos::kOk) return nullptr;
    reader.filled = static_cast<uint16_t>(reader.filled / kCatalogueRecordSize * kCatalogueRecordSize);
  }
  const uint8_t* bytes = reader.block + reader.at;
  reader.at = static_cast<uint16_t>(reader.at + kCatalogueRecordSize);
  ++reader.taken;
  return bytes;
}

// A length byte past 12 is read as 12, all the record holds.
int NameLength(const uint8_t* bytes) { return bytes[0] > 12 ? 12 : bytes[0]; }

}  // namespace

bool NextCatalogueRecord(CatalogueReader& reader, CatalogueRecord& record) {
  const uint8_t* bytes = NextRecordBytes(reader);
  if (bytes == nullptr) return false;
  record.AssignCut(reinterpret_cast<const char*>(bytes + 1), NameLength(bytes));
  return true;
}

void CloseCatalogue(CatalogueReader& reader) {
  if (reader.handle >= 0) dos::Close(reader.handle);
  reader.handle = -1;
}

uint8_t LastRecordLength(const CatalogueReader& reader) {
  return reader.at >= kCatalogueRecordSize ? reader.block[reader.at - kCatalogueRecordSize] : 0;
}

namespace {
// The reader of the operations below, too large a block for a small stack.
CatalogueReader reader;
}  // namespace

CatalogueReader& SharedCatalogueReader() { return reader; }

int32_t CountCatalogueRecords() {
  if (OpenCatalogue(reader) != dos::kOk) FailOnFile("Cannot read", kCatalogueFile, reader.error);
  CloseCatalogue(reader);
  return reader.records;
}

CatalogueScan ScanCatalogue(const CatalogueRecord& name) {
  CatalogueScan scan;
  if (OpenCatalogue(reader) != dos::kOk) FailOnFile("Cannot read", kCatalogueFile, reader.error);
  scan.records = reader.records;
  // Each record is compared where it lies in the block: its length, then
  // its name, byte for byte.
  for (int32_t i = 0; scan.found < 0; ++i) {
    const uint8_t* bytes = NextRecordBytes(reader);
    if (bytes == nullptr) break;
    int length = NameLength(bytes);
    if (length != name.length) continue;
    int same = 0;
    while (same < length && bytes[1 + same] == static_cast<uint8_t>(name.text[same])) ++same;
    if (same == length) scan.found = i;
  }
  int error = reader.error;
  CloseCatalogue(reader);
  if (error != dos::kOk) FailOnFile("Cannot read", kCatalogueFile, error);
  return scan;
}

int AppendCatalogueRecord(const CatalogueRecord& record, CatalogueAppend& append) {
  append = CatalogueAppend{};
  bool exists = false;
  int error = LookFor(kCatalogueFile, exists);
  if (error != dos::kOk) return error;
  // A catalogue believed missing is created only if it is still missing,
  // never emptied.
  dos::Handle handle = -1;
  error = exists ? dos::Open(kCatalogueFile, dos::Access::kReadWrite, handle)
                 : dos::CreateNew(kCatalogueFile, handle);
  if (error != dos::kOk) return error;
  append.created = !exists;
  error = dos::FileSize(handle, append.size);
  uint8_t bytes[kCatalogueRecordSize] = {};
  bytes[0] = record.length;
  for (int i = 0; i < record.length; ++i) bytes[1 + i] = static_cast<uint8_t>(record.text[i]);
  uint16_t moved = 0;
  uint32_t at = append.size / kCatalogueRecordSize * kCatalogueRecordSize;
  if (error == dos::kOk && at < append.size) error = dos::Seek(handle, at);
  if (error == dos::kOk && at < append.size) {
    error = dos::Read(handle, append.tail, static_cast<uint16_t>(append.size - at), append.tail_length);
    if (error == dos::kOk && append.tail_length != append.size - at) error = dos::kReadFault;
  }
  if (error == dos::kOk) error = dos::Seek(handle, at);
  append.writing = error == dos::kOk;
  if (error == dos::kOk) error = dos::Write(handle, bytes, kCatalogueRecordSize, moved);
  if (error == dos::kOk && moved != kCatalogueRecordSize) error = dos::LastError();
  if (error == dos::kOk) error = dos::Commit(handle);
  int closed = dos::Close(handle);
  return error != dos::kOk ? error : closed;
}

int TakeBackCatalogueRecord(const CatalogueAppend& append) {
  if (append.created) return dos::Erase(kCatalogueFile);
  if (!append.writing) return dos::kOk;
  dos::Handle handle = -1;
  int error = dos::Open(kCatalogueFile, dos::Access::kReadWrite, handle);
  if (error != dos::kOk) return error;
  uint16_t moved = 0;
  uint32_t at = append.size - append.tail_length;
  error = dos::Seek(handle, at);
  if (error == dos::kOk && append.tail_length > 0) {
    error = dos::Write(handle, append.tail, append.tail_length, moved);
    if (error == dos::kOk && moved != append.tail_length) error = dos::LastError();
  }
  if (error == dos::kOk) error = dos::Write(handle, nullptr, 0, moved);
  if (error == dos::kOk) error = dos::Commit(handle);
  int closed = dos::Close(handle);
  return error != dos::kOk ? error : closed;
}

int CopyCatalogueWithout(WholeFile& file, int32_t index) {
  if (OpenCatalogue(reader) != dos::kOk) return reader.error;
  CatalogueRecord record;
  // The records go out a block at a time: those before the one left out,
  // then those after it.
  int32_t block_start = 0;
  while (file.error == dos::kOk && NextCatalogueRecord(reader, record)) {
    if (reader.at < reader.filled && reader.taken < reader.records) continue;
    int32_t block_end = reader.taken;
    const char* bytes = reinterpret_cast<const char*>(reader.block);
    if (index >= block_start && index < block_end) {
      int skip = static_cast<int>(index - block_start) * kCatalogueRecordSize;
      WriteWholeFile(file, bytes, skip);
      WriteWholeFile(file, bytes + skip + kCatalogueRecordSize, reader.at - skip - kCatalogueRecordSize);
    } else {
      WriteWholeFile(file, bytes, reader.at);
    }
    block_start = block_end;
  }
  int error = reader.error;
  CloseCatalogue(reader);
  return error;
}

namespace {

// The length of TOLVANE.CAT, 0 when there is none.
int CatalogueSize(uint32_t& size) {
  size = 0;
  bool exists = false;
  int error = LookFor(kCatalogueFile, exists);
  if (error != dos::kOk || !exists) return error;
  dos::Handle handle = -1;
  error = dos::Open(kCatalogueFile, dos::Access::kRead, handle);
  if (error != dos::kOk) return error;
  error = dos::FileSize(handle, size);
  int closed = dos::Close(handle);
  return error != dos::kOk ? error : closed;
}

// Takes the addition back after a failure; the journal goes only once the
// files are as before, else the next run finishes the addition instead.
[[noreturn]] void FailAddition(const CatalogueAppend& append, const dos::Path& door, const char* file,
                               int error) {
  if (TakeBackCatalogueRecord(append) == dos::kOk) EraseJournal(door);
  FailOnFile("Cannot write", file, error);
}

}  // namespace

void AddCatalogueEntry(const CatalogueRecord& record, int16_t total, const dos::Path& door) {
  Journal journal;
  journal.kind = Journal::kAddition;
  journal.record = record;
  journal.total = total;
  int error = CatalogueSize(journal.catalogue_size);
  if (error != dos::kOk) FailOnFile("Cannot read", kCatalogueFile, error);
  if (dos::GetCurrentDirectory(journal.directory) != dos::kOk)
    FailAndHalt("Cannot read the current directory.");
  error = WriteJournal(door, journal);
  if (error != dos::kOk) FailOnFile("Cannot write", JournalPath(door).CStr(), error);
  CatalogueAppend append;
  error = AppendCatalogueRecord(record, append);
  if (error != dos::kOk) FailAddition(append, door, kCatalogueFile, error);
  error = WriteWordTotal(total);
  if (error != dos::kOk) FailAddition(append, door, kWordTotalFile, error);
  error = EraseJournal(door);
  if (error != dos::kOk) FailOnFile("Cannot erase", JournalPath(door).CStr(), error);
}

WordTotalStatus ReadWordTotal() {
  WordTotalStatus status;
  if (!FileExists(kWordTotalFile)) return status;
  TextReader reader;
  int error = OpenText(reader, kWordTotalFile);
  if (error != dos::kOk) FailOnFile("Cannot read", kWordTotalFile, error);
  status.valid = ReadNumberField(reader, status.total);
  error = reader.error;
  CloseText(reader);
  if (error != dos::kOk) FailOnFile("Cannot read", kWordTotalFile, error);
  if (!status.valid) status.total = 0;
  return status;
}

int WriteWordTotal(int16_t total) {
  WholeFile file;
  BeginWholeFile(file, kWordTotalFile);
  WriteNumberLine(file, total);
  return CompleteWholeFile(file);
}

CategoryCount CountCategoryWords(const ShortString<12>& name) {
  CategoryCount count;
  // A control character (a NUL above all) would make the name handed to the
  // file services another than the one catalogued.
  for (int i = 0; i < name.length; ++i)
    if (static_cast<uint8_t>(name.text[i]) < ' ') count.error = dos::kFileNotFound;
  dos::Handle handle = -1;
  if (count.error == dos::kOk) count.error = dos::Open(name.CStr(), dos::Access::kRead, handle);
  if (count.error != dos::kOk) return count;
  count.error = dos::FileSize(handle, count.size);
  int closed = dos::Close(handle);
  if (count.error == dos::kOk) count.error = closed;
  uint32_t words = count.size / kCategoryRecordSize;
  count.too_many = words > 32767;
  count.words = static_cast<int16_t>(count.too_many ? 32767 : words);
  return count;
}

ShortString<12> FirstReleaseCategoryName(int16_t number) {
  ShortString<12> name("CATEGORY.");
  name.Append(static_cast<char>('0' + number / 100 % 10));
  name.Append(static_cast<char>('0' + number / 10 % 10));
  name.Append(static_cast<char>('0' + number % 10));
  return name;
}
