// The first-release originals by their index, and counts of what became of
// them.
#include "convert/conversion.h"

#include "formats/category_files.h"

ShortString<12> OriginalName(int index) {
  if (index == 0) return "TOLVANE.CAT";
  if (index == 1) return "TOLVANE.SIZ";
  return FirstReleaseCategoryName(CategoryNumber(index));
}

int16_t CategoryNumber(int index) {
  if (index < kCatalogueFiles) return 0;
  return static_cast<int16_t>(index - kCatalogueFiles + kFirstCategory);
}

int Conversion::Count(Original::Stage stage) const {
  int count = 0;
  for (const Original& original : originals) count += original.stage == stage;
  return count;
}

int Conversion::CountCopied() const {
  int count = 0;
  for (const Original& original : originals) count += original.copied;
  return count;
}
