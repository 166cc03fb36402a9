// The conversion's screen: the rows of a first-release conversion (row 1
// the title, row 3 the directory made, rows 5 to 11 the copies, the number
// of each category file copied at column 29 of row 11), the rows of a door
// whose TOLVANE.CFG names a category directory already, and the messages of
// refusals and failures, in light red on the rows below what is shown.
#ifndef TOLVANE_CONVERT_CONVERT_SCREEN_H_
#define TOLVANE_CONVERT_CONVERT_SCREEN_H_

#include "convert/conversion.h"
#include "convert/convert_steps.h"
#include "formats/category_directory.h"
#include "formats/config_files.h"

// Where each category file's number is written as it is copied.
constexpr int kCategoryNumberColumn = 29;
constexpr int kCategoryNumberRow = 11;
// The row that names the file being copied and how far its copy has come,
// while it lasts.
constexpr int kMeterRow = 13;

// Row 2, with the alert tone: "■ TOLVANE.CFG not found!".
void ShowSettingsMissing();
void ShowDoorBusy();
// TOLVANE.CFG cannot be used: the reader's own words for why.
void ShowSettingsRefused(const SettingsStatus& status);
void ShowSettingsCutShort();

// A first-release door: the title on row 1, the directory made on row 3.
void ShowConvertingTitle();
void ShowCreating(const ShortString<80>& category);
// A door whose TOLVANE.CFG names a category directory: rows 1 and 2 name
// it; row 3 says that nothing is left to do, or that the originals still
// beside the door are moved into it.
void ShowAlreadyNamed(const ShortString<80>& category);
void ShowAtRelease11();
void ShowMovingBeside();

// The copies, rows 5 to 11, and the meter of the copy under way. Each row
// stands lower by the rows ShowFinishedChange took.
void ShowCopyingFiles();
// "Copying TOLVANE.CAT. . ." for a copy this run made; a copy found in
// CATEGORY already is said to be there.
void ShowCatalogueFileMoved(const Conversion& c, int original);
void ShowCategoriesLabel();
void ShowCategoryCopied(int original);
void ShowCopyMeter(int original);
void EndCopyMeter();

// Refusals before anything is changed; each ends "Nothing was changed.".
void ShowDirectoryRefused(const DirectoryCheck& check);
void ShowSettingsNotWritable(int error);
void ShowUnerasable(const Conversion& c);
void ShowCannotMake(const Conversion& c, int error, bool in_the_way);
void ShowClash(const Conversion& c, Clash clash, int original);
// Files in the category directory that differ from the originals of their
// names, or cannot be compared with them, and how to mend it.
void ShowCopiesThereDiffer(const Conversion& c, bool category_named);

// Failures after the copies: nothing is erased.
void ShowMoveFailures(const Conversion& c);
void ShowCannotCommit(const Conversion& c, int error);

// The end of a door whose TOLVANE.CFG named its own category directory:
// how many originals were copied or found there, all erased beside the
// door.
void ShowMovedBeside(const Conversion& c);
// The end of a door whose TOLVANE.CFG names a directory elsewhere: the
// originals erased, and those that stay.
void ShowFinishedElsewhere(const Conversion& c);

// What holding the door finished for a stopped run (FinishedChange), at
// the top of the screen and followed by a blank row, before the run shows
// anything else; then FinishedChange is empty again.
void ShowFinishedChange();

#endif  // TOLVANE_CONVERT_CONVERT_SCREEN_H_
