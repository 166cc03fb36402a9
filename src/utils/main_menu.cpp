// The main menu of TL-UTILS and its R and X actions.
#include "utils/main_menu.h"

#include "formats/door_hold.h"
#include "formats/first_release.h"
#include "platform/console.h"
#include "toolkit/files.h"
#include "toolkit/screen.h"
#include "utils/category_catalogue.h"
#include "utils/setup_dialog.h"
#include "utils/utils_state.h"

namespace {

constexpr uint8_t kSquare = 254;
const ShortString<12> kPlayerFiles[] = {"TLSCORE.DAT", "TOLVANE.USR", "TOLVANE.TIM"};

void WriteAt(int column, int row, uint8_t colour, const char* text) {
  GotoXY(column, row);
  SetTextColor(colour);
  WriteText(text);
}

// "[K] text": the bracket in light blue, the key in white, the text in cyan.
void DrawItem(int row, const char* key, const char* text) {
  WriteAt(3, row, kLightBlue, "[");
  WriteAt(4, row, kWhite, key);
  WriteAt(5, row, kLightBlue, "] ");
  WriteAt(7, row, kCyan, text);
}

void ShowStatus(const char* text) {
  SetTextColor(kWhite);
  WriteChar(kSquare);
  SetTextColor(kLightBlue);
  WriteText(text);
}

// Notices below the frame, from row 21 down to row 24: why TOLVANE.CFG
// could not be used, what a stopped run left and this run finished, what
// lies beside the door, what kept the last action from its work. The row
// is where the next one begins.
constexpr int kFirstNoticeRow = 21, kLastNoticeRow = 24;
void ShowNotice(int& row, uint8_t colour, const char* text) {
  if (text[0] == 0 || row > kLastNoticeRow) return;
  GotoXY(1, row);
  SetTextColor(colour);
  WriteWrapped(text, kLastNoticeRow);
  row = WhereY() + 1;
  SetTextColor(kCyan);
}

// The first release's files still lie beside the door, outside the
// directory the door takes its words from: tl-convert moves them.
void NoteFirstReleaseFiles(ShortString<255>& text) {
  text.Clear();
  if (!FirstReleaseFilesIn("")) return;
  if (Settings.CategoryDirectory.Empty() || !FileExists("TOLVANE.CFG")) {
    text = "First-release files lie beside the door; run tl-convert first: it moves them.";
    return;
  }
  bool same = false;
  if (dos::SameFile(Settings.CategoryDirectory.CStr(), ".", same) == dos::kOk && same) return;
  text = "First-release files lie beside the door: tl-convert moves them into ";
  text.Append(Settings.CategoryDirectory);
  text.Append(".");
}

}  // namespace

void StartUtilities() {
  DetectVideoAdapter();
  DetectMouse();
  ConfiguredThisRun = false;
  DuplicateFound = false;
  if (dos::GetCurrentDirectory(StartDirectory) != dos::kOk)
    FailAndHalt("Cannot read the current directory.");
  // Before anything is shown: a change that a stopped run left half-done is
  // finished, and its leftovers go. A door another tool holds is being
  // seen to by that tool.
  dos::Handle lock = -1;
  if (HoldDoor(StartDirectory, lock)) ReleaseDoor(lock);
}

void RunUtilities() {
  StartUtilities();
  for (;;) MenuPass();
}

void MenuPass() {
  ClearScreen();
  HideCursor();
  DrawMainMenu();
  LoadGameSettings();
  ShortString<255> first_release;
  NoteFirstReleaseFiles(first_release);
  int row = kFirstNoticeRow;
  if (!SettingsProblem.Empty()) {
    ShortString<255> problem = SettingsProblem;
    problem.Append(".");
    ShowNotice(row, kLightRed, problem.CStr());
  }
  ShowNotice(row, kYellow, FinishedChange.CStr());
  ShowNotice(row, kYellow, first_release.CStr());
  ShowNotice(row, kLightRed, MenuNotice.CStr());
  FinishedChange.Clear();
  MenuNotice.Clear();
  GotoXY(78, 17);
  switch (UpperCaseLetter(ReadKey())) {
    case 'C': SetupDialog(); break;
    case 'A': AddCategories(); break;
    case 'R': ResetPlayerData(); break;
    case 'X': SaveAndFinish(); break;
    default: break;
  }
}

void DrawMainMenu() {
  DrawFrame(1, 1, 80, 18, kLightBlue, kBlack);
  WriteAt(3, 3, kWhite, "Tolvane v1.1");
  WriteText(" Configuration/Utility Program");
  DrawItem(6, "C", "Configure Tolvane to your system and your preferences.  Creates");
  WriteAt(7, 7, kWhite, "TOLVANE.CTL");
  WriteAt(18, 7, kCyan, " and ");
  WriteAt(23, 7, kWhite, "TOLVANE.CFG");
  WriteAt(34, 7, kCyan, " files.");
  DrawItem(9, "A", "Add Category File(s) to Catalog listing, (be sure all category files");
  WriteAt(7, 10, kCyan, "are in the category directory).");
  DrawItem(14, "R", "Reset Tolvane and Erase all Data Files.");
  DrawItem(16, "X", "Exit and Save the Configuration Files");
}

// Once the setup dialog has run, the values typed in this run are the ones
// X saves; reading the file again would put the old ones back.
void LoadGameSettings() {
  SettingsProblem.Clear();
  if (ConfiguredThisRun || !FileExists("TOLVANE.CFG")) return;
  SettingsStatus status = ReadSettingsFile(Settings);
  if (!status.ok()) DescribeSettingsStatus(status, SettingsProblem);
}

void ResetPlayerData() {
  SetTextColor(kLightRed);
  GotoXY(1, 20);
  WriteText("Are you sure [y/N]");
  WriteLineEnd();
  uint8_t answer = ReadKey();
  if (answer != 'Y' && answer != 'y') return;
  for (const ShortString<12>& name : kPlayerFiles) {
    if (!FileExists(name)) continue;
    int error = dos::Erase(name.CStr());
    if (error != dos::kOk) FailOnFile("Cannot erase", name.CStr(), error);
  }
}

void SaveAndFinish() {
  if (ConfiguredThisRun) {
    // Both files are written before the message says so; another tool at
    // work in the door is waited for, and if it stays, nothing is written
    // and the menu comes back.
    dos::Handle lock = -1;
    if (!HoldDoor(StartDirectory, lock)) {
      MenuNotice = "Not saved: another tool is at work in this door. Press X again.";
      dos::Path advice;
      dos::LockAdvice(StartDirectory.CStr(), advice);
      MenuNotice.Append(advice);
      return;
    }
    SaveConfiguration(Control, Settings);
    ReleaseDoor(lock);
    ClearScreen();
    ShowStatus(" Configuration Saved.");
    WriteLineEnd();
    WriteLineEnd();
  } else {
    ClearScreen();
    ShowCursor();
  }
  ShowStatus(" TL-UTILS Completed.");
  WriteLineEnd();
  WriteLineEnd();
  ShowCursor();
  Halt(0);
}
