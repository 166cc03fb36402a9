// TOLVANE.CAT, the catalogue, as the tools read it: its records through one
// open and large reads, and the scan for a name, from any bytes, with now
// and then one of the host's system calls failing. A record holds its
// length byte's worth of name (at most 12), taken from the file as it
// stands; a partial record at the end is none.
#include <string>

#include "formats/category_files.h"
#include "fuzz_door.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  uint8_t which = input.Byte(), error = input.Byte();
  std::string sought = input.Until('\n');
  fuzz::FreshDoor();
  std::string bytes = input.Rest();
  fuzz::PutFile("TOLVANE.CAT", bytes);
  const int32_t whole = static_cast<int32_t>(bytes.size() / kCatalogueRecordSize);

  // Every record, read from the front.
  fuzz::PlanFailure(which, error);
  CatalogueReader reader;
  int opened = dos::kOk;
  int32_t read = 0;
  bool same = true;
  if (!fuzz::Returns([&] {
        opened = OpenCatalogue(reader);
        CatalogueRecord record;
        while (opened == dos::kOk && NextCatalogueRecord(reader, record)) {
          size_t at = static_cast<size_t>(read) * kCatalogueRecordSize;
          size_t length = static_cast<uint8_t>(bytes[at]);
          if (length > 12) length = 12;
          same = same && record.length == length &&
                 bytes.compare(at + 1, length, record.text, record.length) == 0 &&
                 record.text[record.length] == 0;
          ++read;
        }
        CloseCatalogue(reader);
      }))
    return 0;
  if (fuzz::OpenHandles() != 0) fuzz::Broken("the catalogue's reader left a handle open");
  if (!same) fuzz::Broken("a record differs from its bytes in the file");
  if (read > whole) fuzz::Broken("a record behind the last was read");
  bool failed = opened != dos::kOk || reader.error != dos::kOk;
  if (!failed && read != whole) fuzz::Broken("the reader stopped before the last whole record");
  if (which < 128 && failed) fuzz::Broken("a catalogue without a failing call could not be read");

  // The scan finds the first record equal to the name, byte for byte.
  if (which < 128 && !sought.empty() && sought.size() <= 12) {
    CatalogueRecord name;
    name.AssignCut(sought.data(), static_cast<int>(sought.size()));
    CatalogueScan scan;
    if (!fuzz::Returns([&] { scan = ScanCatalogue(name); })) fuzz::Broken("the scan failed");
    int32_t first = -1;
    for (int32_t i = 0; i < whole && first < 0; ++i) {
      size_t at = static_cast<size_t>(i) * kCatalogueRecordSize;
      size_t length = static_cast<uint8_t>(bytes[at]);
      if (length > 12) length = 12;
      if (length == sought.size() && bytes.compare(at + 1, length, sought) == 0) first = i;
    }
    if (scan.records != whole || scan.found != first) fuzz::Broken("the scan found another record");
  }
  return 0;
}
