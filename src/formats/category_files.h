// The category database in the category directory: the catalogue
// TOLVANE.CAT (13-byte records), the word total TOLVANE.SIZ (one line) and
// the category files (102-byte records, one word each). Every operation
// opens its file for the call alone.
#ifndef TOLVANE_FORMATS_CATEGORY_FILES_H_
#define TOLVANE_FORMATS_CATEGORY_FILES_H_

#include <cstdint>

#include "platform/short_string.h"

using CatalogueRecord = ShortString<12>;

constexpr int kCatalogueRecordSize = 13;
constexpr int kCategoryRecordSize = 102;
constexpr int16_t kMaxCatalogueRecords = 32767;

// Whole records in TOLVANE.CAT; the caller has made sure it exists.
int16_t CountCatalogueRecords();
CatalogueRecord ReadCatalogueRecord(int16_t number);
// Writes the record behind the last whole record, creating the catalogue
// when it is missing.
void AppendCatalogueRecord(const CatalogueRecord& record);
// One addition, whole: the record is appended and the word total becomes
// `total`, both or neither. Should the total fail after the record was
// written, the catalogue is cut back to its earlier length. A failure ends
// the program with a message naming the file.
void AddCatalogueEntry(const CatalogueRecord& record, int16_t total);

// What TOLVANE.SIZ holds: a missing or empty file is a total of 0.
struct WordTotalStatus {
  bool valid = true;  // false: the first word is no number from -32768 to 32767
  int16_t total = 0;
};
WordTotalStatus ReadWordTotalChecked();
int16_t ReadWordTotal();
void WriteWordTotal(int16_t total);

// Words in a category file: its length in 102-byte records. False when the
// name does not open as a file (a directory, a wildcard pattern) or holds
// more than 32,767 words.
bool CountCategoryWordsChecked(const ShortString<12>& name, int16_t& words);
int16_t CountCategoryWords(const ShortString<12>& name);

// "CATEGORY.001" to "CATEGORY.060".
ShortString<12> FirstReleaseCategoryName(int16_t number);

#endif  // TOLVANE_FORMATS_CATEGORY_FILES_H_
