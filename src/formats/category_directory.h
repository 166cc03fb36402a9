// Whether a category directory can be stored in TOLVANE.CFG for the door: a
// DOS path of at most 80 characters, each component a name every DOS
// program opens, and no component with a namesake that differs only in
// case (neither the tools nor the door under an emulator could tell the two
// apart). Both tools check it before they make or store anything.
#ifndef TOLVANE_FORMATS_CATEGORY_DIRECTORY_H_
#define TOLVANE_FORMATS_CATEGORY_DIRECTORY_H_

#include <cstdint>

#include "platform/short_string.h"

struct DirectoryCheck {
  enum Code : uint8_t { kStorable, kTooLong, kNotDosName, kNotUnique } code = kStorable;
  ShortString<80> path;       // the path, whole, when it can be stored
  ShortString<80> component;  // the component that is no DOS name
  int dos_error = 0;          // why the name is not unique
  bool ok() const { return code == kStorable; }
};

// The category directory of the door in the current directory: its path
// followed by "\CATEGORY".
DirectoryCheck CheckCategoryDirectory(const ShortString<255>& path);

// Writes in light red, broken between words, what is wrong and how to mend
// it, ending with `outcome` ("Nothing was changed.").
void ShowDirectoryProblem(const DirectoryCheck& check, const char* outcome);

#endif  // TOLVANE_FORMATS_CATEGORY_DIRECTORY_H_
