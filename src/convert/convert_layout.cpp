// The layout conversion as a run of steps, each shown on the screen as it
// is taken. What can be checked before the first change is checked before
// it; the copies are read back and reach the disk before TOLVANE.CFG names
// the category directory; the originals are erased last. The door runs at
// every moment: from the old layout until TOLVANE.CFG names CATEGORY, and
// from CATEGORY after that. All of it happens while the door is held.
#include "convert/convert_layout.h"

#include "convert/conversion.h"
#include "convert/convert_screen.h"
#include "convert/convert_steps.h"
#include "formats/config_files.h"
#include "formats/door_hold.h"
#include "formats/text_lines.h"
#include "platform/console.h"
#include "toolkit/files.h"

namespace {

using Stage = Original::Stage;

// Reads TOLVANE.CFG whole: the three values both releases begin with, and
// the category directory a release 1.1 file names on line 4 (empty in a
// first-release file). False, with the reason shown, when the file cannot
// be used.
bool ReadSettings(GameSettings& settings) {
  SettingsStatus status = ReadSettingsFile(settings);
  if (!status.ok()) {
    ShowSettingsRefused(status);
    return false;
  }
  // Line 3 read past the end: written back, no reader would get past the
  // end-of-text mark to line 4.
  if (static_cast<uint8_t>(settings.ShowWord) == kEndOfText) {
    ShowSettingsCutShort();
    return false;
  }
  return true;
}

// The door's category directory can be stored in TOLVANE.CFG, and each
// original found beside the door may be erased: false, with the reason
// shown, otherwise. Nothing has been changed yet.
bool CheckBeforeChanging(Conversion& c, const DoorPaths& paths) {
  DirectoryCheck check = CheckCategoryDirectory(paths.category);
  if (!check.ok()) {
    ShowDirectoryRefused(check);
    return false;
  }
  c.source = paths.door;
  c.target = check.path;
  if (RefuseUnerasable(c) == 0) return true;
  ShowUnerasable(c);
  return false;
}

// Makes the category directory and makes sure it is a place of its own.
bool PrepareCategory(const Conversion& c) {
  bool in_the_way = false;
  int error = MakeCategoryDirectory(c, in_the_way);
  if (error != dos::kOk) {
    ShowCannotMake(c, error, in_the_way);
    return false;
  }
  int original = 0;
  Clash clash = FindClash(c, original);
  if (clash == Clash::kNone) return true;
  ShowClash(c, clash, original);
  return false;
}

// Each file of an original's name in the category directory is the same
// as the original, or one cut short to be copied again: false, with the
// reason shown, when one differs. Nothing has been copied yet.
bool CheckCopiesThere(Conversion& c, bool category_named) {
  if (FindCopiesThere(c) == 0) return true;
  ShowCopiesThereDiffer(c, category_named);
  return false;
}

// Moves one original that lies beside the door into the category directory:
// copied and read back, unless it was found there already. Ctrl-C stops
// the run between two files.
bool MoveOriginal(Conversion& c, int original) {
  CheckBreak();
  if (c.originals[original].stage == Stage::kBeside) {
    ShowCopyMeter(original);
    CopyAndCheck(c, original);
  }
  CheckBreak();
  return c.originals[original].stage == Stage::kMoved;
}

// Rows 5 to 11: the catalogue and the word total, each on a row of its own
// when moved, then the number of each category file copied.
void MoveOriginals(Conversion& c) {
  ShowCopyingFiles();
  for (int i = 0; i < kCatalogueFiles; ++i)
    if (MoveOriginal(c, i)) ShowCatalogueFileMoved(c, i);
  ShowCategoriesLabel();
  for (int i = kCatalogueFiles; i < kOriginalCount; ++i)
    if (MoveOriginal(c, i) && c.originals[i].copied) ShowCategoryCopied(i);
  EndCopyMeter();
}

// Every original is in the category directory, whole and on the disk:
// false, with the reason shown, when one is not and nothing may be erased.
bool AllMoved(Conversion& c) {
  if (c.Count(Stage::kRefused) > 0) {
    ShowMoveFailures(c);
    return false;
  }
  int error = CommitCopies(c);
  if (error == dos::kOk) return true;
  ShowCannotCommit(c, error);
  return false;
}

// A first-release door: TOLVANE.CFG has no fourth line.
int ConvertFirstRelease(GameSettings& settings, const DoorPaths& paths) {
  Conversion c;
  ShowConvertingTitle();
  FindOriginals(c);
  if (!CheckBeforeChanging(c, paths)) return 1;
  int error = CheckReplaceable("TOLVANE.CFG");
  if (error != dos::kOk) {
    ShowSettingsNotWritable(error);
    return 1;
  }
  ShowCreating(c.target);
  if (!PrepareCategory(c) || !CheckCopiesThere(c, false)) return 1;
  MoveOriginals(c);
  if (!AllMoved(c)) return 1;
  CheckBreak();
  // From here on the run finishes: the door is pointed at the checked
  // copies first, and only then are the originals erased.
  settings.CategoryDirectory = c.target;
  WriteSettingsFile(settings);
  EraseMoved(c);
  return 0;
}

// TOLVANE.CFG names this door's own CATEGORY already: a setup was saved
// before the door was converted, or a conversion was stopped while it
// erased. The originals still beside the door are moved there as in a
// conversion, and TOLVANE.CFG stays as it is.
int MoveOriginalsBeside(const ShortString<80>& named, const DoorPaths& paths) {
  Conversion c;
  ShowAlreadyNamed(named);
  FindOriginals(c);
  if (c.Count(Stage::kBeside) == 0) {
    ShowAtRelease11();
    return 0;
  }
  if (!CheckBeforeChanging(c, paths)) return 1;
  ShowMovingBeside();
  if (!PrepareCategory(c) || !CheckCopiesThere(c, true)) return 1;
  MoveOriginals(c);
  if (!AllMoved(c)) return 1;
  CheckBreak();
  EraseMoved(c);
  ShowMovedBeside(c);
  return 0;
}

// TOLVANE.CFG names a category directory elsewhere, which the door runs
// from. Originals beside the door whose identical copies are there are
// erased; any other stays, and is named.
int FinishElsewhere(const ShortString<80>& named, const DoorPaths& paths) {
  Conversion c;
  c.source = paths.door;
  c.target = named;
  ShowAlreadyNamed(named);
  FindOriginals(c);
  if (c.Count(Stage::kBeside) == 0) {
    ShowAtRelease11();
    return 0;
  }
  FindIdenticalCopies(c);
  if (RefuseUnerasable(c) > 0) {
    ShowUnerasable(c);
    return 1;
  }
  EraseMoved(c);
  ShowFinishedElsewhere(c);
  return c.Count(Stage::kRefused) == 0 ? 0 : 1;
}

// The conversion while no other tool works in the door.
int ConvertHeldDoor() {
  GameSettings settings;
  if (!ReadSettings(settings)) return 1;
  DoorPaths paths = ReadDoorPaths();
  const ShortString<80>& named = settings.CategoryDirectory;
  if (named.Empty()) return ConvertFirstRelease(settings, paths);
  if (NamesDirectory(named, paths.category)) return MoveOriginalsBeside(named, paths);
  return FinishElsewhere(named, paths);
}

}  // namespace

int ConvertLayout() {
  ClearScreen();
  if (!FileExists("TOLVANE.CFG")) {
    ShowSettingsMissing();
    return 0;
  }
  dos::Handle lock = -1;
  if (!HoldDoor("", lock)) {
    ShowDoorBusy();
    return 1;
  }
  ShowFinishedChange();
  int exit_code = ConvertHeldDoor();
  ReleaseDoor(lock);
  return exit_code;
}
