// The category catalogue screen: the gate, the name loop and the addition
// of one category file.
#include "utils/category_catalogue.h"

#include "formats/category_files.h"
#include "platform/console.h"
#include "toolkit/files.h"
#include "toolkit/screen.h"
#include "utils/title_header.h"
#include "utils/utils_state.h"

namespace {

// ADD CATEGORIES in block letters, code page 437 line pieces.
const char* const kTitleArt[3] = {
    "\xD6\xC4\xB7\xD2\xC4\xB7\xD2\xC4\xB7  \xD6\xC4\xB7\xD6\xC4\xB7\xC4\xD2\xC4\xD6\xC4\xB7"
    "\xD6\xC4\xB7\xD6\xC4\xB7\xD6\xC4\xB7\xD6\xD6\xC4\xB7\xD6\xB7 ",
    "\xC7\xC4\xB6\xBA \xBA\xBA \xBA  \xBA  \xC7\xC4\xB6 \xBA \xC7\xC4 \xBA\xC4\xB7\xBA \xBA"
    "\xC7\xD2\xBD\xBA\xC7\xC4 \xD3\xC4\xB7",
    "\xBD \xBD\xD0\xC4\xBD\xD0\xC4\xBD  \xD3\xC4\xBD\xBD \xBD \xD0 \xD3\xC4\xBD\xD3\xC4\xBD"
    "\xD3\xC4\xBD\xD3\xD3\xC4\xD3\xD3\xC4\xBD\xD3\xC4\xBD",
};

const char* const kNote[3] = {
    "Type the name of each category",
    "file to add to the catalogue;",
    "press ENTER alone to finish.",
};

constexpr int kMessageWidth = 50;  // a name of 12 and the longest reason

ShortString<12> CategoryName;
int16_t WordTotal = 0;

// A message below the prompt, as the duplicate message stands: one empty row
// after the input, the name in white and the reason in light red. Blanks
// after it wipe out a longer message written there before.
void ShowNameProblem(const char* reason, const char* more = "") {
  WriteLineEnd();
  AlertTone();
  SetTextColor(kWhite);
  WriteText(CategoryName);
  SetTextColor(kLightRed);
  ShortString<255> text(reason);
  text.Append(more);
  int row = WhereY();
  WriteWrapped(text.CStr());
  if (WhereY() == row)
    for (int used = CategoryName.length + text.length; used < kMessageWidth; ++used) WriteChar(' ');
  WriteLineEnd();
}

// A refusal that leaves the screen: tone, the message in light red at
// (1,19), broken between words, a pause to read it.
void Refuse(const char* first, const char* second) {
  ShortString<255> message(first);
  message.Append(second);
  GotoXY(1, 19);
  SetTextColor(kLightRed);
  AlertTone();
  WriteWrapped(message.CStr());
  Pause(1500);
}

void ShowMissingName() {
  AlertTone();
  CategoryName.UpperCase();
  GotoXY(48, 7);
  for (int i = 0; i < 12 + 15; ++i) WriteChar(' ');
  GotoXY(48, 7);
  SetTextColor(kWhite);
  WriteText(CategoryName);
  SetTextColor(kLightRed);
  WriteText(" doesn't exist.");
  Pause(1500);
}

bool HoldsWildcards(const ShortString<12>& name) {
  for (int i = 0; i < name.length; ++i)
    if (name.text[i] == '*' || name.text[i] == '?') return true;
  return false;
}

// Goes back to the directory the screen started in; that it is gone is a
// failure the program cannot go on from.
void ReturnTo(const dos::Path& directory) {
  int error = dos::ChangeDirectory(directory.CStr());
  if (error != dos::kOk) FailOnFile("Cannot return to", directory.CStr(), error);
}

// Whether TOLVANE.CFG still names the directory this screen works in: a
// tool that ran meanwhile (tl-convert) may have moved the catalogue.
bool SameCategoryDirectory() {
  dos::Path here;
  if (dos::GetCurrentDirectory(here) != dos::kOk) FailAndHalt("Cannot read the current directory.");
  int error = dos::ChangeDirectory(StartDirectory.CStr());
  if (error != dos::kOk) FailOnFile("Cannot return to", StartDirectory.CStr(), error);
  GameSettings now = Settings;
  bool same = FileExists("TOLVANE.CFG") && ReadSettingsFile(now).ok() &&
              now.CategoryDirectory == Settings.CategoryDirectory;
  ReturnTo(here);
  return same;
}

// The addition itself, while the door is held: the duplicate scan, the
// checks that could refuse the name, then the record and the total.
void AddUnderLock() {
  bool catalogue_absent = !FileExists("TOLVANE.CAT");
  DuplicateFound = false;
  int16_t records = 0;
  if (!catalogue_absent) {
    records = CountCatalogueRecords();
    for (int16_t i = 0; i < records && !DuplicateFound; ++i)
      DuplicateFound = ReadCatalogueRecord(i) == CategoryName;
  }
  if (DuplicateFound) {
    ShowNameProblem(" has already been added!");
    return;
  }
  // Everything that could refuse the name is checked before the catalogue
  // changes, so that it never holds a record the total does not count.
  int16_t words = 0;
  if (HoldsWildcards(CategoryName) || !CountCategoryWordsChecked(CategoryName, words)) {
    ShowNameProblem(" is no category file that can be read.");
    return;
  }
  if (records >= kMaxCatalogueRecords) {
    ShowNameProblem(": the catalogue is full.");
    return;
  }
  if (static_cast<long>(WordTotal) + words > 32767) {
    ShowNameProblem(" would carry the total past 32767.");
    return;
  }
  AddCatalogueEntry(CategoryName, static_cast<int16_t>(WordTotal + words));
  WordTotal = static_cast<int16_t>(WordTotal + words);
}

}  // namespace

void AddCategories() {
  if (!FileExists("TOLVANE.CFG") || !FileExists("TOLVANE.CTL")) {
    Refuse("You must configure Tolvane before you add categories!!", "");
    return;
  }
  if (!SettingsProblem.Empty()) {
    Refuse(SettingsProblem.CStr(), "; mend it first.");
    return;
  }
  CategoryScreen();
}

void CategoryScreen() {
  ClearScreen();
  // The directory current now is StartDirectory, whole even where
  // StartDirectory had to be cut.
  dos::Path start;
  if (dos::GetCurrentDirectory(start) != dos::kOk) FailAndHalt("Cannot read the current directory.");
  if (!Settings.CategoryDirectory.Empty()) {
    int error = dos::ChangeDirectory(Settings.CategoryDirectory.CStr());
    if (error != dos::kOk) {
      ShortString<255> reason(" cannot be entered: ");
      reason.Append(dos::ErrorText(error));
      reason.Append(". Is TOLVANE_DRIVES set as when it was made? See tl-utils --help.");
      ShortString<255> what("The category directory ");
      what.Append(Settings.CategoryDirectory);
      Refuse(what.CStr(), reason.CStr());
      return;
    }
  }
  WordTotalStatus total = ReadWordTotalChecked();
  if (!total.valid) {
    Refuse("TOLVANE.SIZ in the category directory holds no valid word total;",
           " nothing can be added until it is mended.");
    ReturnTo(start);
    return;
  }
  WordTotal = total.total;
  DrawTitleHeader(kTitleArt, kNote, 45);
  for (;;) {
    ShowCursor();
    DrawFrame(1, 7, 30, 9, kLightBlue, kBlack);
    GotoXY(3, 8);
    SetTextColor(kWhite);
    WriteText("Total In Database: ");
    SetTextColor(kYellow);
    WriteNumber(WordTotal);
    GotoXY(48, 11);
    for (int i = 0; i < 31; ++i) WriteChar(' ');
    SetTextColor(kWhite);
    GotoXY(1, 11);
    WriteText("Name of Category File(s) to Add? (ENTER=quit): ");
    SetTextColor(kCyan);
    ReadText(CategoryName);
    if (CategoryName.Empty()) break;
    int found = dos::FindFirst(CategoryName.CStr(), dos::kAnyEntry);
    if (found == dos::kAmbiguousName) {
      CategoryName.UpperCase();
      ShowNameProblem(": ", dos::ErrorText(found));
    } else if (found == dos::kOk || FileExists(CategoryName)) {
      CategoryName.UpperCase();
      AddCategoryFile();
    } else {
      ShowMissingName();
    }
  }
  ReturnTo(start);
}

void AddCategoryFile() {
  // The door is held while the catalogue and the total change, and both are
  // read again under the hold: another tool may have added meanwhile.
  dos::Handle lock = -1;
  if (!LockDoor(StartDirectory.CStr(), lock)) {
    ShowNameProblem(" was not added: another tool is at work in this door. Try again.");
    return;
  }
  if (!SameCategoryDirectory()) {
    ShowNameProblem(" was not added: TOLVANE.CFG changed meanwhile (was the door converted?). "
                    "Press ENTER, then A again.");
    UnlockDoor(lock);
    return;
  }
  WordTotalStatus total = ReadWordTotalChecked();
  if (total.valid) {
    WordTotal = total.total;
    AddUnderLock();
  } else {
    ShowNameProblem(" was not added: TOLVANE.SIZ holds no valid word total.");
  }
  UnlockDoor(lock);
}
