// Catalogue, word total and category file operations.
#include "formats/category_files.h"

#include "formats/text_lines.h"
#include "platform/dos.h"
#include "toolkit/files.h"

namespace {

constexpr const char* kCatalogue = "TOLVANE.CAT";
constexpr const char* kWordTotal = "TOLVANE.SIZ";

dos::Handle OpenOrFail(const char* name) {
  dos::Handle handle = -1;
  int error = dos::Open(name, dos::Access::kReadWrite, handle);
  if (error != dos::kOk) FailOnFile("Cannot open", name, error);
  return handle;
}

uint32_t SizeOrFail(dos::Handle handle, const char* name) {
  uint32_t size = 0;
  int error = dos::FileSize(handle, size);
  if (error != dos::kOk) FailOnFile("Cannot read", name, error);
  return size;
}

void CloseOrFail(dos::Handle handle, const char* name) {
  int error = dos::Close(handle);
  if (error != dos::kOk) FailOnFile("Cannot close", name, error);
}

}  // namespace

int16_t CountCatalogueRecords() {
  dos::Handle handle = OpenOrFail(kCatalogue);
  uint32_t records = SizeOrFail(handle, kCatalogue) / kCatalogueRecordSize;
  CloseOrFail(handle, kCatalogue);
  return static_cast<int16_t>(records > 32767 ? 32767 : records);
}

CatalogueRecord ReadCatalogueRecord(int16_t number) {
  dos::Handle handle = OpenOrFail(kCatalogue);
  uint8_t bytes[kCatalogueRecordSize] = {};
  uint16_t moved = 0;
  int error = dos::Seek(handle, static_cast<uint32_t>(number) * kCatalogueRecordSize);
  if (error == dos::kOk) error = dos::Read(handle, bytes, kCatalogueRecordSize, moved);
  if (error == dos::kOk && moved != kCatalogueRecordSize) error = dos::kReadFault;
  if (error != dos::kOk) FailOnFile("Cannot read", kCatalogue, error);
  CloseOrFail(handle, kCatalogue);
  CatalogueRecord record;
  record.Assign(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
  return record;
}

namespace {

// The catalogue opened for an addition, and how it stood before.
struct OpenCatalogue {
  dos::Handle handle = -1;
  bool created = false;  // there was none: taking the addition back erases it
  bool writing = false;  // the record may be in it: taking it back cuts the file
  uint32_t size = 0;     // its length before the addition
};

// Appends the record and puts it on the disk; the catalogue stays open so
// that the addition can be taken back. A catalogue believed missing is
// created only if it is still missing, never emptied. The DOS error code.
int AppendRecord(const CatalogueRecord& record, OpenCatalogue& catalogue) {
  bool exists = false;
  int error = LookFor(kCatalogue, exists);
  if (error != dos::kOk) return error;
  catalogue.created = !exists;
  error = catalogue.created ? dos::CreateNew(kCatalogue, catalogue.handle)
                                : dos::Open(kCatalogue, dos::Access::kReadWrite, catalogue.handle);
  if (error != dos::kOk) return error;
  error = dos::FileSize(catalogue.handle, catalogue.size);
  uint8_t bytes[kCatalogueRecordSize] = {};
  bytes[0] = record.length;
  for (int i = 0; i < record.length; ++i) bytes[1 + i] = static_cast<uint8_t>(record.text[i]);
  uint16_t moved = 0;
  uint32_t at = catalogue.size / kCatalogueRecordSize * kCatalogueRecordSize;
  if (error == dos::kOk) error = dos::Seek(catalogue.handle, at);
  catalogue.writing = error == dos::kOk;
  if (error == dos::kOk) error = dos::Write(catalogue.handle, bytes, kCatalogueRecordSize, moved);
  if (error == dos::kOk && moved != kCatalogueRecordSize) error = dos::LastError();
  if (error == dos::kOk) error = dos::Commit(catalogue.handle);
  return error;
}

// Takes the addition back: the catalogue as long as it was, or gone again.
void TakeBack(OpenCatalogue& catalogue) {
  if (catalogue.handle < 0) return;
  uint16_t moved = 0;
  if (!catalogue.created && catalogue.writing && dos::Seek(catalogue.handle, catalogue.size) == dos::kOk &&
      dos::Write(catalogue.handle, nullptr, 0, moved) == dos::kOk)
    dos::Commit(catalogue.handle);
  dos::Close(catalogue.handle);
  catalogue.handle = -1;
  if (catalogue.created) dos::Erase(kCatalogue);
}

}  // namespace

void AppendCatalogueRecord(const CatalogueRecord& record) {
  OpenCatalogue catalogue;
  int error = AppendRecord(record, catalogue);
  if (error != dos::kOk) {
    TakeBack(catalogue);
    FailOnFile("Cannot write", kCatalogue, error);
  }
  CloseOrFail(catalogue.handle, kCatalogue);
}

void AddCatalogueEntry(const CatalogueRecord& record, int16_t total) {
  WholeFile word_total;
  BeginWholeFile(word_total, kWordTotal);
  WriteNumberLine(word_total, total);
  CommitWholeFile(word_total);
  if (word_total.error != dos::kOk) {
    DiscardWholeFile(word_total);
    FailOnFile("Cannot write", kWordTotal, word_total.error);
  }
  OpenCatalogue catalogue;
  int error = AppendRecord(record, catalogue);
  const char* failed = kCatalogue;
  if (error == dos::kOk) {
    ReplaceWholeFile(word_total);
    error = word_total.error;
    failed = kWordTotal;
  }
  if (error != dos::kOk) {
    TakeBack(catalogue);
    DiscardWholeFile(word_total);
    FailOnFile("Cannot write", failed, error);
  }
  error = dos::Close(catalogue.handle);
  if (error == dos::kOk) error = dos::CommitDirectory("");
  if (error != dos::kOk) FailOnFile("Cannot make sure of", kCatalogue, error);
}

WordTotalStatus ReadWordTotalChecked() {
  WordTotalStatus status;
  if (!FileExists(kWordTotal)) return status;
  TextReader reader;
  int error = OpenText(reader, kWordTotal);
  if (error != dos::kOk) FailOnFile("Cannot read", kWordTotal, error);
  status.valid = ReadNumberField(reader, status.total);
  if (reader.error != dos::kOk) FailOnFile("Cannot read", kWordTotal, reader.error);
  CloseText(reader);
  if (!status.valid) status.total = 0;
  return status;
}

int16_t ReadWordTotal() { return ReadWordTotalChecked().total; }

void WriteWordTotal(int16_t total) {
  WholeFile file;
  BeginWholeFile(file, kWordTotal);
  WriteNumberLine(file, total);
  FinishWholeFile(file);
}

bool CountCategoryWordsChecked(const ShortString<12>& name, int16_t& words) {
  // A control character (a NUL above all) would make the name handed to the
  // file services another than the one catalogued.
  for (int i = 0; i < name.length; ++i)
    if (static_cast<uint8_t>(name.text[i]) < ' ') return false;
  dos::Handle handle = -1;
  if (dos::Open(name.CStr(), dos::Access::kReadWrite, handle) != dos::kOk) return false;
  uint32_t size = SizeOrFail(handle, name.CStr());
  CloseOrFail(handle, name.CStr());
  uint32_t count = size / kCategoryRecordSize;
  if (count > 32767) return false;
  words = static_cast<int16_t>(count);
  return true;
}

int16_t CountCategoryWords(const ShortString<12>& name) {
  int16_t words = 0;
  if (!CountCategoryWordsChecked(name, words)) FailOnFile("Cannot count the words of", name.CStr(), dos::kAccessDenied);
  return words;
}

ShortString<12> FirstReleaseCategoryName(int16_t number) {
  ShortString<12> name("CATEGORY.");
  name.Append(static_cast<char>('0' + number / 100 % 10));
  name.Append(static_cast<char>('0' + number / 10 % 10));
  name.Append(static_cast<char>('0' + number % 10));
  return name;
}
