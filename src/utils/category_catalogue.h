// The category catalogue behind menu key A: enters category files into
// TOLVANE.CAT and keeps the word total in TOLVANE.SIZ.
#ifndef TOLVANE_UTILS_CATEGORY_CATALOGUE_H_
#define TOLVANE_UTILS_CATEGORY_CATALOGUE_H_

void AddCategories();

#endif  // TOLVANE_UTILS_CATEGORY_CATALOGUE_H_
