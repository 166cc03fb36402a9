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

void AppendCatalogueRecord(const CatalogueRecord& record) {
  dos::Handle handle = -1;
  int error = FileExists(kCatalogue) ? dos::Open(kCatalogue, dos::Access::kReadWrite, handle)
                                     : dos::Create(kCatalogue, handle);
  if (error != dos::kOk) FailOnFile("Cannot write", kCatalogue, error);
  uint32_t records = SizeOrFail(handle, kCatalogue) / kCatalogueRecordSize;
  uint8_t bytes[kCatalogueRecordSize] = {};
  bytes[0] = record.length;
  for (int i = 0; i < record.length; ++i) bytes[1 + i] = static_cast<uint8_t>(record.text[i]);
  uint16_t moved = 0;
  error = dos::Seek(handle, records * kCatalogueRecordSize);
  if (error == dos::kOk) error = dos::Write(handle, bytes, kCatalogueRecordSize, moved);
  if (error == dos::kOk && moved != kCatalogueRecordSize) error = dos::kDiskFull;
  if (error != dos::kOk) FailOnFile("Cannot write", kCatalogue, error);
  CloseOrFail(handle, kCatalogue);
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
