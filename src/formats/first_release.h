// The files of a first-release door, which lay beside the door itself: the
// catalogue, the word total and the category files CATEGORY.001 to
// CATEGORY.060. tl-convert moves them into the category directory.
#ifndef TOLVANE_FORMATS_FIRST_RELEASE_H_
#define TOLVANE_FORMATS_FIRST_RELEASE_H_

#include "platform/dos.h"
#include "platform/short_string.h"

constexpr int kFirstReleaseFiles = 2 + 60;

// Index 0 is TOLVANE.CAT, 1 TOLVANE.SIZ, 2 to 61 CATEGORY.001 to .060.
ShortString<12> FirstReleaseFile(int index);

// Whether any of them lies in the directory ("" for the current one). A
// failure to look ends the program naming the file.
bool FirstReleaseFilesIn(const dos::Path& directory);

#endif  // TOLVANE_FORMATS_FIRST_RELEASE_H_
