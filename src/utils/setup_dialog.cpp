// The setup dialog: header, a check that the door's path can be stored, the
// BBS details page, the BBS type menu and the game settings page with the
// category directory and the archive copy.
#include "utils/setup_dialog.h"

#include "formats/category_directory.h"
#include "formats/door_hold.h"
#include "platform/console.h"
#include "toolkit/files.h"
#include "toolkit/screen.h"
#include "utils/title_art.h"
#include "utils/title_header.h"
#include "utils/utils_state.h"

namespace {

const char* const kNote[3] = {
    "Please  fill  out  all the  necessary",
    "information   that  applies  to  your",
    "BBS Software and your specifications.",
};

struct TextQuestion {
  int row;
  const char* prompt;
  ShortString<11> keyword;
  Line80 ControlLines::*line;
};
const TextQuestion kTextQuestions[] = {
    {7, "Enter Sysop's First Name: ", "SYSOPFIRST ", &ControlLines::SysopFirst},
    {9, "Enter Sysop's Last Name : ", "SYSOPLAST ", &ControlLines::SysopLast},
    {11, "Enter BBS Name           : ", "BBSNAME ", &ControlLines::BbsName},
    {13, "Enter ComPort            : ", "COMPORT ", &ControlLines::ComPort},
};

const char* const kBbsTypeMenu[10] = {
    "1 - RemoteAccess", "2 - QuickBBS",    "3 - RBBS v16.1+", "4 - WWIV",
    "5 - Phoenix",      "6 - WildCat!",    "7 - PCBoard v12", "8 - PCBoard v14",
    "9 - DOOR.SYS format (Tag, WildCat 3.0, etc)",             "0 - SpitFire",
};

// The BBSTYPE line for each BBS type number; 1 and 2 share QUICK.
const ShortString<16> kBbsTypeLines[10] = {
    "BBSTYPE SPITFIRE", "BBSTYPE QUICK", "BBSTYPE QUICK",   "BBSTYPE RBBS",
    "BBSTYPE WWIV",     "BBSTYPE PHOENIX", "BBSTYPE WILDCAT", "BBSTYPE PCB12",
    "BBSTYPE PCB14",    "BBSTYPE DOORSYS",
};

void Prompt(int column, int row, const char* text) {
  GotoXY(column, row);
  SetTextColor(kWhite);
  WriteText(text);
  SetTextColor(kCyan);
}

// Asks at the same place until the answer begins with Y or N.
char AskYesNo(int column, int row, const char* prompt) {
  for (;;) {
    Prompt(column, row, prompt);
    uint8_t answer = UpperCaseLetter(ReadCharacter());
    if (answer == 'Y' || answer == 'N') return static_cast<char>(answer);
  }
}

// A fingerprint of what a row shows, to tell afterwards whether typing
// changed it.
uint32_t RowPrint(int row) {
  uint32_t print = 2166136261u;
  for (int column = 1; column <= kScreenColumns; ++column) {
    const Cell& cell = TheScreen().At(column, row);
    print = (print ^ cell.glyph) * 16777619u;
    print = (print ^ cell.attribute) * 16777619u;
  }
  return print;
}

using RowPrints = uint32_t[kScreenRows + 1];

void TakeRowPrints(RowPrints& prints) {
  for (int row = 1; row <= kScreenRows; ++row) prints[row] = RowPrint(row);
}

// Blanks an answer typed from (column, row) on: the rest of that row, and
// every row below that the typing changed (a long answer runs on; empty
// lines move the input down). Rows it only passed keep what they showed,
// such as an earlier answer that empty lines had moved there.
void BlankAnswer(int column, int row, const RowPrints& before) {
  GotoXY(column, row);
  for (int c = column; c <= kScreenColumns; ++c) WriteChar(' ');
  for (int r = row + 1; r < kScreenRows; ++r) {
    if (RowPrint(r) == before[r]) continue;
    GotoXY(1, r);
    for (int c = 1; c <= kScreenColumns; ++c) WriteChar(' ');
  }
}

// Asks at the same place until the answer is a whole number that fits; the
// answer refused is blanked first, so that the screen shows what is kept.
int16_t AskWholeNumber(int row, const char* prompt) {
  for (;;) {
    Prompt(15, row, prompt);
    int answer_column = WhereX();
    RowPrints before;
    TakeRowPrints(before);
    long value = 0;
    if (ReadWholeNumber(value) && value >= -32768 && value <= 32767)
      return static_cast<int16_t>(value);
    BlankAnswer(answer_column, row, before);
  }
}

int16_t AskBbsType() {
  for (;;) {
    // The colour stays as the last answer left it: white the first time,
    // cyan when the question comes again.
    GotoXY(15, 18);
    WriteText("Enter BBS Type: ");
    SetTextColor(kCyan);
    long number = -1;
    if (ReadWholeNumber(number) && number >= 0 && number <= 9) return static_cast<int16_t>(number);
  }
}

const char* const kNotSaved =
    "Your answers are not saved: X leaves TOLVANE.CTL and TOLVANE.CFG as they are. Mend this "
    "and press C again.";

// Waits for a key so that the sysop can read a problem before the menu
// comes back.
void WaitForKey() {
  WriteLineEnd();
  SetTextColor(kWhite);
  WriteText("Press any key to return to the menu.");
  ReadWholeKey();
}

// A category directory that cannot be made or stored: nothing of this
// setup is saved, so that TOLVANE.CFG never names a directory the door
// cannot use.
void RefuseSetup() {
  ConfiguredThisRun = false;
  WaitForKey();
}

// Reads the current directory and checks the category directory below it.
DirectoryCheck CheckDoorHere(dos::Path& current, ShortString<255>& category) {
  if (dos::GetCurrentDirectory(current) != dos::kOk) FailAndHalt("Cannot read the current directory.");
  category = current;
  JoinPath(category, "CATEGORY");
  return CheckCategoryDirectory(category);
}

// A door whose category directory could not be stored is refused before
// the first question, so that no answer is typed in vain; the setup of this
// run stays as it was.
bool DoorPathUsable() {
  dos::Path current;
  ShortString<255> category;
  DirectoryCheck check = CheckDoorHere(current, category);
  if (check.ok()) return true;
  GotoXY(1, 7);
  ShowDirectoryProblem(check, ConfiguredThisRun
                                  ? "Nothing was asked: X saves the answers given before in this "
                                    "run. Mend this and press C again."
                                  : "Nothing was asked and nothing is saved: X leaves TOLVANE.CTL "
                                    "and TOLVANE.CFG as they are. Mend this and press C again.");
  WaitForKey();
  return false;
}

// Without a drive map C: is only assumed to stand for the host's root; a
// note below the path says so, in rows that no message of the page uses.
void ShowDrivesAssumed() {
  const char* const kLines[3] = {
      "No drive map is set: C: stands for /, so the door finds the path",
      "above only if its DOS emulator mounts / as C:. Map the drives as",
      "the emulator does: tl-utils --drives and man tl-utils tell how.",
  };
  SetTextColor(kWhite);
  for (int i = 0; i < 3; ++i) {
    GotoXY(15, 21 + i);
    WriteText(kLines[i]);
  }
}

bool IsDirectory(const char* name) {
  uint8_t attributes = 0;
  return dos::GetAttributes(name, attributes) == dos::kOk && (attributes & dos::kDirectory) != 0;
}

// Makes the category directory; one that is there already is used as it is.
bool MakeCategoryDirectory() {
  int error = dos::MakeDirectory(Settings.CategoryDirectory.CStr());
  if (error == dos::kOk || IsDirectory(Settings.CategoryDirectory.CStr())) return true;
  ShortString<255> reason("Cannot make the category directory: ");
  reason.Append(dos::ErrorText(error));
  reason.Append(". ");
  reason.Append(kNotSaved);
  GotoXY(1, 15);
  SetTextColor(kLightRed);
  WriteWrapped(reason.CStr());
  RefuseSetup();
  return false;
}

// Copies the archive through a temporary file and says so. A missing
// TLCAT.ARJ passes without a word; any other failure is shown, and the
// directory and the answers are kept.
void CopyArchive() {
  ShortString<255> source = StartDirectory, target = Settings.CategoryDirectory;
  JoinPath(source, "TLCAT.ARJ");
  JoinPath(target, "TLCAT.ARJ");
  dos::Handle lock = -1;
  if (!HoldDoor(StartDirectory, lock)) {
    GotoXY(1, 15);
    SetTextColor(kLightRed);
    ShortString<255> text("TLCAT.ARJ was not copied: another tool is at work in this door. Press C again later.");
    dos::Path advice;
    dos::LockAdvice(StartDirectory.CStr(), advice);
    text.Append(advice);
    WriteWrapped(text.CStr());
    WaitForKey();
    return;
  }
  CopyResult result = CopyFile(source, target);
  ReleaseDoor(lock);
  if (result == CopyDone) {
    GotoXY(12, 15);
    SetTextColor(kWhite);
    WriteText("Copying Category Archive to New Directory. . .");
    Pause(750);
    return;
  }
  int error = dos::LastError();
  if (result == CopyNoSource && dos::MeansAbsent(error)) return;
  ShortString<255> reason("TLCAT.ARJ could not be copied into the category directory: ");
  reason.Append(result == CopyNoSource ? "it cannot be read, " : "");
  reason.Append(dos::ErrorText(error));
  reason.Append(". Any copy there before is unchanged. Your answers are kept.");
  GotoXY(1, 15);
  SetTextColor(kLightRed);
  WriteWrapped(reason.CStr());
  WaitForKey();
}

}  // namespace

void SetupDialog() {
  ClearScreen();
  DrawTitleHeader(kConfigurationTitle, kNote, 40);
  if (!DoorPathUsable()) return;
  AskBbsDetails();
  AskGameSettings();
}

void ClearWorkArea() {
  for (int row = 23; row >= 6; --row)
    for (int column = 1; column <= 80; ++column) {
      GotoXY(column, row);
      WriteChar(' ');
    }
}

void AskBbsDetails() {
  ClearWorkArea();
  ConfiguredThisRun = true;
  for (const TextQuestion& q : kTextQuestions) {
    Prompt(20, q.row, q.prompt);
    Line80 answer;
    ReadText(answer);
    // The keyword and as much of the answer as the 80 characters hold.
    Line80& line = Control.*q.line;
    line = q.keyword;
    line.Append(answer);
  }
  char mono = AskYesNo(20, 15, "Do you run in Mononchrome? (Y/N) ");
  if (mono == 'Y') Control.Mono = "MONO";
  else Control.Mono = ";MONO";

  ClearWorkArea();
  SetTextColor(kWhite);
  for (int i = 0; i < 10; ++i) {
    GotoXY(15, 7 + i);
    WriteText(kBbsTypeMenu[i]);
  }
  Control.BbsType = kBbsTypeLines[AskBbsType()];
}

void AskGameSettings() {
  ClearWorkArea();
  Settings.WordsPerDay = AskWholeNumber(7, "Words allowed per day?   : ");
  Settings.PointLoss = AskWholeNumber(9, "Point Loss for being hung: ");
  Settings.ShowWord = AskYesNo(15, 11, "Show unguessed word if player loses? (Y/N): ");

  GotoXY(15, 13);
  dos::Path current;
  ShortString<255> category;
  DirectoryCheck check = CheckDoorHere(current, category);
  if (!check.ok()) {
    // Checked at the start as well; a namesake made meanwhile is caught
    // here. A name cut to fit, or one the door cannot open or tell from
    // another, would send the door somewhere else.
    GotoXY(1, 13);
    ShowDirectoryProblem(check, kNotSaved);
    RefuseSetup();
    return;
  }
  StartDirectory = current;
  Settings.CategoryDirectory = check.path;

  SetTextColor(kWhite);
  WriteText("Creating ");
  SetTextColor(kLightCyan);
  WriteText(Settings.CategoryDirectory);
  WriteLineEnd();
  if (dos::DrivesAssumed()) ShowDrivesAssumed();
  if (MakeCategoryDirectory()) CopyArchive();
}
