// The category catalogue screen: the gate, the name loop and the addition
// of one category file.
#include "utils/category_catalogue.h"

#include "formats/category_files.h"
#include "formats/door_hold.h"
#include "formats/first_release.h"
#include "platform/console.h"
#include "platform/dos_names.h"
#include "toolkit/files.h"
#include "toolkit/screen.h"
#include "utils/title_header.h"
#include "utils/utils_state.h"

namespace {

const char* const kNote[3] = {
    "Type the name of each category",
    "file to add to the catalogue;",
    "press ENTER alone to finish.",
};

// Places on the screen.
constexpr int kTotalRow = 8;            // "Total In Database: " inside the small frame
constexpr int kFrameInnerRight = 29;    // the last column inside it
constexpr int kPromptRow = 11;
constexpr int kNameColumn = 48;         // typing begins after the prompt
constexpr int kMissingRow = 7;          // " doesn't exist." beside the frame
constexpr int kFirstMessageRow = 13;    // messages below the input
constexpr int kLastMessageRow = 24;     // none runs into the last row

ShortString<12> CategoryName;
int16_t WordTotal = 0;
// The lowest row a message below the input has reached on this screen.
int MessageBottom = 0;

// Blanks whole rows from `row` down to the lowest row an earlier message
// reached, so that no tail of a longer message stays beside a shorter one.
void ClearMessageRows(int row) {
  for (int r = row; r <= MessageBottom && r <= kLastMessageRow; ++r) {
    GotoXY(1, r);
    for (int column = 1; column <= kScreenColumns; ++column) WriteChar(' ');
  }
  GotoXY(1, row);
}

// A message below the input, as the duplicate message stands: one empty row
// after the input, the name in white and the text in the colour, broken
// between words.
void ShowNameMessage(uint8_t colour, bool tone, const char* text, const char* more = "") {
  WriteLineEnd();
  int row = WhereY();
  if (row > kLastMessageRow) row = kFirstMessageRow;
  if (tone) AlertTone();
  ClearMessageRows(row);
  SetTextColor(kWhite);
  WriteText(CategoryName);
  SetTextColor(colour);
  ShortString<255> message;
  message.Append(text);
  message.Append(more);
  WriteWrapped(message.CStr());
  if (WhereY() > MessageBottom) MessageBottom = WhereY();
  WriteLineEnd();
}

void ShowNameProblem(const char* text, const char* more = "") {
  ShowNameMessage(kLightRed, true, text, more);
}

// A refusal that leaves the screen: tone, the message in light red at
// (1,19), broken between words, a pause to read it. The rows it may take
// are blanked first, so that no notice of the menu runs through it.
void Refuse(const char* first, const char* second) {
  ShortString<255> message;
  message.Append(first);
  message.Append(second);
  for (int row = 19; row <= kLastMessageRow; ++row) {
    GotoXY(1, row);
    for (int column = 1; column <= kScreenColumns; ++column) WriteChar(' ');
  }
  GotoXY(1, 19);
  SetTextColor(kLightRed);
  AlertTone();
  WriteWrapped(message.CStr());
  Pause(1500);
}

void ShowMissingName() {
  AlertTone();
  CategoryName.UpperCase();
  GotoXY(kNameColumn, kMissingRow);
  for (int i = 0; i < 12 + 15; ++i) WriteChar(' ');
  GotoXY(kNameColumn, kMissingRow);
  SetTextColor(kWhite);
  WriteText(CategoryName);
  SetTextColor(kLightRed);
  WriteText(" doesn't exist.");
  Pause(1500);
}

// The total, with blanks to the frame's side after it, so that no digit of
// a longer figure shown before stays.
void ShowTotal() {
  GotoXY(3, kTotalRow);
  SetTextColor(kWhite);
  WriteText("Total In Database: ");
  SetTextColor(kYellow);
  WriteNumber(WordTotal);
  while (WhereX() <= kFrameInnerRight) WriteChar(' ');
}

// Goes back to the directory the screen started in; that it is gone is a
// failure the program cannot go on from.
void ReturnTo(const dos::Path& directory) {
  int error = dos::ChangeDirectory(directory.CStr());
  if (error != dos::kOk) FailOnFile("Cannot return to", directory.CStr(), error);
}

// Reads the door's TOLVANE.CFG again, from the category directory: a tool
// that ran meanwhile (tl-convert) may have moved the catalogue. Empty when
// it still names this directory; else why the name cannot be added.
void SettingsChangedMeanwhile(ShortString<255>& problem) {
  problem.Clear();
  dos::Path here;
  if (dos::GetCurrentDirectory(here) != dos::kOk) FailAndHalt("Cannot read the current directory.");
  ReturnTo(StartDirectory);
  GameSettings now = Settings;
  SettingsStatus status;
  if (!FileExists("TOLVANE.CFG")) {
    problem = " was not added: TOLVANE.CFG is gone from the door's directory.";
  } else if (status = ReadSettingsFile(now); !status.ok()) {
    ShortString<255> reason;
    DescribeSettingsStatus(status, reason);
    problem = " was not added: ";
    problem.Append(reason);
    problem.Append(".");
  } else if (!(now.CategoryDirectory == Settings.CategoryDirectory)) {
    problem = " was not added: TOLVANE.CFG names another category directory now (was the door "
              "converted?). Press ENTER, then A again.";
  }
  ReturnTo(here);
}

// What keeps the typed name from being added, checked before the catalogue
// changes: only a plain DOS name of a file the door can open is taken.
bool NameRefused() {
  char bad = 0;
  dos::NameFault fault = dos::CheckDosName(CategoryName.text, CategoryName.length, bad);
  if (fault != dos::NameFault::kNone) {
    ShortString<255> text(" ");
    text.Append(dos::NameFaultText(fault));
    if (fault == dos::NameFault::kCharacter) {
      text.Append(" (\"");
      text.Append(bad);
      text.Append("\")");
    }
    ShowNameProblem(text.CStr(), ": type the name of one file of the category directory, as DOS "
                                 "names it. Nothing was added.");
    return true;
  }
  return false;
}

// The addition itself, while the door is held: the checks that could refuse
// the name, the duplicate scan, then the record and the total.
void AddUnderHold() {
  uint8_t attributes = 0;
  int error = dos::GetAttributes(CategoryName.CStr(), attributes);
  if (error == dos::kOk && (attributes & (dos::kDirectory | dos::kVolumeLabel)) != 0) {
    ShowNameProblem(" is a directory, not a category file. Nothing was added.");
    return;
  }
  bool catalogue_absent = !FileExists(kCatalogueFile);
  CatalogueScan scan;
  if (!catalogue_absent) scan = ScanCatalogue(CategoryName);
  DuplicateFound = scan.found >= 0;
  if (DuplicateFound) {
    ShowNameMessage(kLightRed, true, " has already been added!");
    return;
  }
  // Everything that could refuse the name is checked before the catalogue
  // changes, so that it never holds a record the total does not count.
  CategoryCount count = CountCategoryWords(CategoryName);
  if (count.error != dos::kOk) {
    ShowNameProblem(" cannot be read: ", dos::ErrorText(count.error));
    return;
  }
  if (count.too_many) {
    ShowNameProblem(" holds more than 32767 words, more than the word total can count.");
    return;
  }
  if (scan.records >= kMaxCatalogueRecords) {
    ShowNameProblem(": the catalogue is full.");
    return;
  }
  if (static_cast<long>(WordTotal) + count.words > 32767) {
    ShowNameProblem(" would carry the total past 32767.");
    return;
  }
  AddCatalogueEntry(CategoryName, static_cast<int16_t>(WordTotal + count.words), StartDirectory);
  WordTotal = static_cast<int16_t>(WordTotal + count.words);
  if (count.Remainder() == 0) return;
  // A word list in another form, such as text, counts as the door counts
  // it, which the sysop must see at once.
  ShortString<255> text(" was added, but its ");
  text.AppendNumber(static_cast<long>(count.size));
  text.Append(" bytes are no whole number of 102-byte word records (");
  text.AppendNumber(count.words);
  text.Append(" words and ");
  text.AppendNumber(static_cast<long>(count.Remainder()));
  text.Append(" bytes over): is it a text word list?");
  ShowNameMessage(kYellow, false, text.CStr());
}

// The catalogue here is empty while the first release's lies beside the
// door: the sysop should run tl-convert, which moves it here.
void NoteStrandedCatalogue() {
  if (Settings.CategoryDirectory.Empty()) return;
  if (FileExists(kCatalogueFile) && CountCatalogueRecords() > 0) return;
  FileName beside = StartDirectory;
  JoinPath(beside, kCatalogueFile);
  bool same = false;
  if (!FileExists(beside) || dos::SameFile(StartDirectory.CStr(), ".", same) != dos::kOk || same) return;
  GotoXY(1, kFirstMessageRow);
  SetTextColor(kYellow);
  WriteWrapped("The catalogue here is empty, but a first-release TOLVANE.CAT lies beside the door: "
               "tl-convert moves it, its word total and its category files into this directory.");
  MessageBottom = WhereY();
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
  MessageBottom = 0;
  if (!Settings.CategoryDirectory.Empty()) {
    int error = dos::ChangeDirectory(Settings.CategoryDirectory.CStr());
    if (error != dos::kOk) {
      ShortString<255> reason(" cannot be entered: ");
      reason.Append(dos::ErrorText(error));
      reason.Append(".");
      const char* advice = dos::DriveMapAdvice();
      if (advice[0] != 0) {
        reason.Append(" ");
        reason.Append(advice);
      }
      ShortString<255> what("The category directory ");
      what.Append(Settings.CategoryDirectory);
      Refuse(what.CStr(), reason.CStr());
      return;
    }
  }
  WordTotalStatus total = ReadWordTotal();
  if (!total.valid) {
    Refuse("TOLVANE.SIZ in the category directory holds no valid word total;",
           " nothing can be added until it is mended.");
    ReturnTo(StartDirectory);
    return;
  }
  WordTotal = total.total;
  DrawTitleHeader(kAddCategoriesTitle, kNote, 45);
  CategoryName.Clear();
  NoteStrandedCatalogue();
  for (;;) {
    ShowCursor();
    DrawFrame(1, 7, 30, 9, kLightBlue, kBlack);
    ShowTotal();
    GotoXY(kNameColumn, kPromptRow);
    for (int i = 0; i < 31; ++i) WriteChar(' ');
    SetTextColor(kWhite);
    GotoXY(1, kPromptRow);
    WriteText("Name of Category File(s) to Add? (ENTER=quit): ");
    SetTextColor(kCyan);
    ReadText(CategoryName);
    if (CategoryName.Empty()) break;
    ShortString<12> typed = CategoryName;
    CategoryName.UpperCase();
    if (NameRefused()) continue;
    int found = dos::FindFirst(typed.CStr(), dos::kAnyEntry);
    if (found == dos::kAmbiguousName) {
      ShowNameProblem(": ", dos::ErrorText(found));
    } else if (found == dos::kOk || FileExists(typed)) {
      AddCategoryFile();
    } else {
      ShowMissingName();
    }
  }
  ReturnTo(StartDirectory);
}

void AddCategoryFile() {
  // The door is held while the catalogue and the total change, and both are
  // read again under the hold: another tool may have added meanwhile.
  dos::Handle lock = -1;
  if (!HoldDoor(StartDirectory, lock)) {
    dos::Path advice;
    dos::LockAdvice(StartDirectory.CStr(), advice);
    ShowNameProblem(" was not added: another tool is at work in this door. Try again.", advice.CStr());
    return;
  }
  ShortString<255> problem;
  SettingsChangedMeanwhile(problem);
  WordTotalStatus total;
  if (problem.Empty()) total = ReadWordTotal();
  if (!problem.Empty()) {
    ShowNameProblem(problem.CStr());
  } else if (!total.valid) {
    ShowNameProblem(" was not added: TOLVANE.SIZ holds no valid word total.");
  } else {
    WordTotal = total.total;
    AddUnderHold();
  }
  ReleaseDoor(lock);
}
