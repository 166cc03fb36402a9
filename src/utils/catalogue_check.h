// The door check's look at the category directory: the archive copy, the
// catalogue's records and the files they name, names catalogued twice, and
// the word total against the sum of the catalogued files' words.
#ifndef TOLVANE_UTILS_CATALOGUE_CHECK_H_
#define TOLVANE_UTILS_CATALOGUE_CHECK_H_

// Runs in the category directory, the current one; `shown` comes before a
// file's name in the report ("CATEGORY\", or "" beside the door).
void CheckCatalogue(const char* shown);

#endif  // TOLVANE_UTILS_CATALOGUE_CHECK_H_
