// TOLVANE.CAT, the catalogue, as the catalogue screen reads it: its record
// count and every record, from any bytes, with now and then one of the
// host's system calls failing. A record holds its length byte's worth of
// name (at most 12), taken from the file as it stands.
#include <string>

#include "formats/category_files.h"
#include "fuzz_door.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  uint8_t which = input.Byte(), error = input.Byte();
  fuzz::FreshDoor();
  std::string bytes = input.Rest();
  fuzz::PutFile("TOLVANE.CAT", bytes);

  // A planned failure meets the count or, from 192 on, a record's read.
  if (which < 192) fuzz::PlanFailure(which, error);
  int16_t records = -1;
  if (!fuzz::Returns([&] { records = CountCatalogueRecords(); })) return 0;
  if (fuzz::OpenHandles() != 0) fuzz::Broken("CountCatalogueRecords left a handle open");
  if (which < 128 && records != static_cast<int16_t>(bytes.size() / kCatalogueRecordSize))
    fuzz::Broken("the record count is not the whole records in the file");

  // Every record, and one behind the last, which must end the program.
  for (int16_t i = 0; i <= records; ++i) {
    CatalogueRecord record;
    if (which >= 192 && i == which % (records + 1)) fuzz::PlanFailure(which, error);
    if (!fuzz::Returns([&] { record = ReadCatalogueRecord(i); })) {
      if (i < records && which < 128) fuzz::Broken("a whole record could not be read");
      return 0;
    }
    if (fuzz::OpenHandles() != 0) fuzz::Broken("ReadCatalogueRecord left a handle open");
    if (i == records) fuzz::Broken("a record behind the last was read");
    size_t at = static_cast<size_t>(i) * kCatalogueRecordSize;
    size_t length = static_cast<uint8_t>(bytes[at]);
    if (length > 12) length = 12;
    if (record.length != length || bytes.compare(at + 1, length, record.text, record.length) != 0 ||
        record.text[record.length] != 0)
      fuzz::Broken("a record differs from its bytes in the file");
  }
  return 0;
}
