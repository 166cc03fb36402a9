// The category catalogue behind menu key A: enters category files into
// TOLVANE.CAT in the category directory and keeps the word total in
// TOLVANE.SIZ.
#ifndef TOLVANE_UTILS_CATEGORY_CATALOGUE_H_
#define TOLVANE_UTILS_CATEGORY_CATALOGUE_H_

// Refuses unless the door is configured, else runs the screen.
void AddCategories();
void CategoryScreen();
// Adds the upper-cased name in CategoryName to the catalogue and its words
// to the total, unless the catalogue holds it already.
void AddCategoryFile();

#endif  // TOLVANE_UTILS_CATEGORY_CATALOGUE_H_
