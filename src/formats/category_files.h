// The category database in the category directory: the catalogue
// TOLVANE.CAT (13-byte records), the word total TOLVANE.SIZ (one line) and
// the category files (102-byte records, one word each). Every operation
// opens its file for the call alone, on names in the current directory.
#ifndef TOLVANE_FORMATS_CATEGORY_FILES_H_
#define TOLVANE_FORMATS_CATEGORY_FILES_H_

#include <cstdint>

#include "platform/dos.h"
#include "platform/short_string.h"
#include "toolkit/files.h"

using CatalogueRecord = ShortString<12>;

constexpr int kCatalogueRecordSize = 13;
constexpr int kCategoryRecordSize = 102;
constexpr int32_t kMaxCatalogueRecords = 32767;
constexpr const char kCatalogueFile[] = "TOLVANE.CAT";
constexpr const char kWordTotalFile[] = "TOLVANE.SIZ";

// TOLVANE.CAT read from the front, a large block at a time: one open
// however many records it holds. Records are whole 13-byte records; bytes
// after the last whole record are not part of the catalogue.
struct CatalogueReader {
  dos::Handle handle = -1;
  uint8_t block[kCatalogueRecordSize * 315];
  uint16_t filled = 0;
  uint16_t at = 0;
  int32_t records = 0;  // whole records in the file
  int32_t taken = 0;    // records handed out so far
  int error = dos::kOk;
};
// The DOS error code; the reader is closed again on a failure.
int OpenCatalogue(CatalogueReader& reader);
// The next record; false after the last one or on a failure (reader.error).
bool NextCatalogueRecord(CatalogueReader& reader, CatalogueRecord& record);
void CloseCatalogue(CatalogueReader& reader);
// The length byte of the record NextCatalogueRecord handed out last, as it
// stands in the file: more than 12 is no name the door can read whole.
uint8_t LastRecordLength(const CatalogueReader& reader);
// The reader the operations below use, lent to code that goes through the
// catalogue itself, so that the program keeps one block for it. Not to be
// used across a call of those operations.
CatalogueReader& SharedCatalogueReader();

// Whole records in TOLVANE.CAT, which must exist. A failure ends the
// program naming the file.
int32_t CountCatalogueRecords();

// One pass through TOLVANE.CAT, which must exist: how many whole records it
// holds and the number of the first that equals the name, byte for byte
// (-1 when none does). A failure ends the program naming the file.
struct CatalogueScan {
  int32_t records = 0;
  int32_t found = -1;
};
CatalogueScan ScanCatalogue(const CatalogueRecord& name);

// How TOLVANE.CAT stood before a record was appended, so that the addition
// can be taken back.
struct CatalogueAppend {
  bool created = false;  // there was none: taking the addition back erases it
  bool writing = false;  // the record may be in it: taking it back cuts the file
  uint32_t size = 0;     // its length before
  // The bytes after the last whole record, which the record is written over.
  uint8_t tail[kCatalogueRecordSize - 1] = {};
  uint16_t tail_length = 0;
};
// Writes the record behind the last whole record of TOLVANE.CAT (over the
// bytes after it, which append keeps), creating the catalogue when it is
// missing, and puts it on the disk; append notes how the catalogue stood.
// The DOS error code.
int AppendCatalogueRecord(const CatalogueRecord& record, CatalogueAppend& append);
// Puts TOLVANE.CAT back as it stood before the append; the DOS error code.
int TakeBackCatalogueRecord(const CatalogueAppend& append);

// Writes the records of TOLVANE.CAT but record `index` into the whole file
// begun by the caller, byte for byte and in their order; bytes after the
// last whole record are left out. The DOS error code of reading the
// catalogue (kReadFault should it change meanwhile); a failure to write
// stays in file.error.
int CopyCatalogueWithout(WholeFile& file, int32_t index);

// One addition, whole: the record is appended and the word total becomes
// `total`, both or neither, also across a kill or a power cut: the change
// is first written down in the journal of the door's directory `door`
// (door_journal.h). A failure ends the program with a message naming the
// file, after taking the change back.
void AddCatalogueEntry(const CatalogueRecord& record, int16_t total, const dos::Path& door);

// What TOLVANE.SIZ holds: a missing or empty file is a total of 0. A failure
// to read it ends the program naming the file.
struct WordTotalStatus {
  bool valid = true;  // false: the first word is no number from -32768 to 32767
  int16_t total = 0;
};
WordTotalStatus ReadWordTotal();
// Replaces TOLVANE.SIZ whole; the DOS error code.
int WriteWordTotal(int16_t total);

// A category file measured: its length and its words (whole 102-byte
// records). The file is opened for reading only.
struct CategoryCount {
  int error = dos::kOk;  // it could not be opened or measured
  uint32_t size = 0;
  int16_t words = 0;
  bool too_many = false;  // more than 32,767 words
  uint32_t Remainder() const { return size % kCategoryRecordSize; }
};
CategoryCount CountCategoryWords(const ShortString<12>& name);

// "CATEGORY.001" to "CATEGORY.060".
ShortString<12> FirstReleaseCategoryName(int16_t number);

#endif  // TOLVANE_FORMATS_CATEGORY_FILES_H_
