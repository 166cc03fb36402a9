// The category number of an original, and counts of what became of the
// originals.
#include "convert/conversion.h"

int16_t CategoryNumber(int index) {
  if (index < kCatalogueFiles) return 0;
  return static_cast<int16_t>(index - kCatalogueFiles + 1);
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
