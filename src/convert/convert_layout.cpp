// The layout conversion: read the settings, make CATEGORY, copy every
// first-release file into it and check each copy, and only when all copies
// are whole write the four-line TOLVANE.CFG and then erase the originals
// that were copied. The door runs at every moment: from the old layout until
// TOLVANE.CFG names CATEGORY, and from CATEGORY after that; a run stopped
// while erasing is finished by the next.
#include "convert/convert_layout.h"

#include "formats/category_directory.h"
#include "formats/category_files.h"
#include "formats/config_files.h"
#include "formats/door_hold.h"
#include "platform/console.h"
#include "toolkit/files.h"
#include "toolkit/screen.h"

namespace {

constexpr uint8_t kSquare = 254;
constexpr int kFirstCategory = 1, kLastCategory = 60;
const char* const kCatalogueFiles[2] = {"TOLVANE.CAT", "TOLVANE.SIZ"};
const char* const kSettingsName = "TOLVANE.CFG";

// The first-release originals in the order they are copied: the catalogue,
// the word total, then CATEGORY.001 to CATEGORY.060.
ShortString<12> OriginalName(int index) {
  if (index < 2) return kCatalogueFiles[index];
  return FirstReleaseCategoryName(static_cast<int16_t>(index - 1));
}

GameSettings Settings;
ShortString<80> SourceDirectory;
ShortString<80> TargetDirectory;

// The files whose copy failed, and why, shown when the copying is over.
struct CopyFailure {
  ShortString<12> name;
  const char* reason;
};
CopyFailure Failures[2 + 60];
int FailureCount = 0;
// The originals copied and checked in this run: the only ones ever erased.
ShortString<12> Moved[2 + 60];
int MovedCount = 0;
constexpr int kMeterRow = 13;
// So many failures are named one by one; the rest are counted, so that the
// list never pushes the top of the screen away.
constexpr int kFailuresNamed = 8;

void Status(uint8_t square_colour, const char* text) {
  SetTextColor(square_colour);
  WriteChar(kSquare);
  SetTextColor(kWhite);
  WriteText(text);
}

// A problem in light red on a line of its own below what is on the screen;
// later text stays light red.
void StartProblem() {
  if (WhereX() != 1) WriteLineEnd();
  WriteLineEnd();
  SetTextColor(kLightRed);
}

void ShowProblem(const char* first, const char* second = "", const char* third = "") {
  StartProblem();
  WriteText(first);
  WriteText(second);
  WriteText(third);
  WriteLineEnd();
}

// The category directory on the "Creating" row. A path too long for the row
// is shown by its end, so that the row does not run over into the next and
// the rows below stay where they are.
constexpr int kShownPathMax = 63;
void WritePath(const ShortString<80>& path) {
  if (path.length <= kShownPathMax) {
    WriteText(path);
    return;
  }
  WriteText("...");
  WriteText(path.text + path.length - (kShownPathMax - 3));
}

void ShowLine(const char* text) {
  WriteText(text);
  WriteLineEnd();
}

// How a file already in CATEGORY stands to the one about to be copied there.
// kLeadingPart: it holds the first bytes of the source and nothing else, as a
// copy cut off by an earlier run leaves it.
enum class Match : uint8_t { kSame, kLeadingPart, kDifferent };

// Whether the first count bytes of two blocks are the same, a word at a
// time: the blocks are words, which Read fills as bytes.
bool SameBytes(const uint64_t* a, const uint64_t* b, int count) {
  uint64_t differ = 0;
  int words = count / 8;
  for (int i = 0; i < words; ++i) differ |= a[i] ^ b[i];
  const uint8_t* bytes_a = reinterpret_cast<const uint8_t*>(a);
  const uint8_t* bytes_b = reinterpret_cast<const uint8_t*>(b);
  for (int i = words * 8; i < count; ++i) differ |= bytes_a[i] ^ bytes_b[i];
  return differ == 0;
}

Match CompareWithSource(const char* source, const char* copy) {
  dos::Handle a = -1, b = -1;
  if (dos::Open(source, dos::Access::kRead, a) != dos::kOk) return Match::kDifferent;
  if (dos::Open(copy, dos::Access::kRead, b) != dos::kOk) {
    dos::Close(a);
    return Match::kDifferent;
  }
  static uint64_t block_a[CopyBlockSize / 8], block_b[CopyBlockSize / 8];
  Match match = Match::kDifferent;
  for (;;) {
    uint16_t read_a = 0, read_b = 0;
    if (dos::Read(a, block_a, CopyBlockSize, read_a) != dos::kOk ||
        dos::Read(b, block_b, CopyBlockSize, read_b) != dos::kOk || read_b > read_a)
      break;
    if (!SameBytes(block_a, block_b, read_b)) break;
    if (read_a == 0) {
      match = Match::kSame;
      break;
    }
    if (read_b < read_a) {
      match = Match::kLeadingPart;
      break;
    }
  }
  dos::Close(a);
  dos::Close(b);
  return match;
}

const char* CopyProblem(CopyResult result) {
  switch (result) {
    case CopyNoSource: return ": it cannot be opened (is it read-only?).";
    case CopyNoTarget: return ": the copy cannot be created.";
    case CopyShortWrite: return ": the copy came through short (is the disk full?).";
    default: return ": the copy is not whole.";
  }
}

// Row 13 names the file being copied and how far its copy has come, while
// it lasts; the row is blank again when the copying is over.
void ShowMeterFor(const char* name) {
  int column = WhereX(), row = WhereY();
  GotoXY(1, kMeterRow);
  SetTextColor(kWhite);
  WriteText("  ");
  WriteText(name);
  WriteText("  ");
  CopyMeterColumn = WhereX();
  CopyMeterRow = kMeterRow;
  WriteText("0% ");
  GotoXY(column, row);
  ShowProgress();
}

void BlankMeter() {
  int column = WhereX(), row = WhereY();
  GotoXY(1, kMeterRow);
  for (int i = 0; i < kScreenColumns; ++i) WriteChar(' ');
  GotoXY(column, row);
  CopyMeterRow = 0;
}

// Copies one first-release file into the category directory and checks the
// copy. A copy left by an earlier run counts when it holds the same bytes,
// and is made again when it holds only their beginning; any other file of
// that name is never overwritten. A copy that failed is taken away again.
bool MoveCopy(const char* name) {
  ShortString<255> source = SourceDirectory, target = TargetDirectory;
  JoinPath(source, name);
  JoinPath(target, name);
  if (FileExists(target)) {
    Match match = CompareWithSource(source.CStr(), target.CStr());
    if (match == Match::kSame) return true;
    CheckBreak();
    if (match == Match::kDifferent) {
      Failures[FailureCount++] = {name, ": CATEGORY holds a different file of that name."};
      return false;
    }
  }
  ShowMeterFor(name);
  CopyResult result = CopyFile(source, target, DirectoryCommit::kByCaller);
  // The copy is read back: only a copy known to hold the same bytes lets
  // its original be erased.
  if (result == CopyDone && CompareWithSource(source.CStr(), target.CStr()) != Match::kSame)
    result = CopyShortWrite;
  if (result == CopyDone) return true;
  Failures[FailureCount++] = {name, CopyProblem(result)};
  return false;
}

void EraseOrFail(const char* name) {
  int error = dos::Erase(name);
  if (error != dos::kOk) FailOnFile("Cannot erase", name, error);
}

// TOLVANE.CFG is missing: say so on row 2 and sound the tone.
void ReportMissingSettings() {
  WriteLineEnd();
  SetTextColor(kWhite);
  WriteChar(kSquare);
  WriteText(" TOLVANE.CFG ");
  SetTextColor(kLightRed);
  WriteText("not found!");
  AlertTone();
}

// Reads the first-release values; false when the file cannot be used or is
// at release 1.1 already, with exit_code set.
bool ReadSettings(int& exit_code) {
  SettingsStatus status = ReadSettingsFile(Settings);
  exit_code = 1;
  if (!status.ok()) {
    ShortString<255> text;
    DescribeSettingsStatus(status, text);
    ShowProblem(text.CStr(), ".");
    ShowLine("Nothing was changed.");
    return false;
  }
  // A file that ends before its third line would be written back with the
  // end-of-text mark as line 3, and no reader would get past it to line 4.
  if (static_cast<uint8_t>(Settings.ShowWord) == 26) {
    ShowProblem("TOLVANE.CFG ends before its third line.");
    ShowLine("Nothing was changed.");
    return false;
  }
  return true;
}

// The door's directory with "\CATEGORY" must fit the 80 characters of line 4
// of TOLVANE.CFG; a cut name would send the copies and the door elsewhere.
bool ReadDirectories() {
  dos::Path current;
  if (dos::GetCurrentDirectory(current) != dos::kOk) FailAndHalt("Cannot read the current directory.");
  ShortString<255> target = current;
  JoinPath(target, "CATEGORY");
  DirectoryCheck check = CheckCategoryDirectory(target);
  if (!check.ok()) {
    if (WhereX() != 1) WriteLineEnd();
    WriteLineEnd();
    ShowDirectoryProblem(check, "Nothing was changed.");
    return false;
  }
  SourceDirectory = current;
  TargetDirectory = target;
  return true;
}

// TOLVANE.CFG is rewritten last, after the originals are gone; a file that
// cannot be written must stop the run before anything is changed.
bool SettingsWritable() {
  int error = CheckReplaceable(kSettingsName);
  if (error == dos::kOk) return true;
  ShowProblem("TOLVANE.CFG cannot be written: ", dos::ErrorText(error), ".");
  ShowLine("Nothing was changed.");
  return false;
}

// CATEGORY must be a place of its own: were it the door's directory under
// another name, or did it hold an original itself, each "copy" would be its
// original and erasing would lose it.
bool TargetIsElsewhere() {
  bool same = false;
  int error = dos::SameFile(SourceDirectory.CStr(), TargetDirectory.CStr(), same);
  if (error == dos::kOk && same) {
    ShowProblem(TargetDirectory.CStr(), " is the door's own directory under another name.");
    ShowLine("Nothing was changed.");
    return false;
  }
  if (error != dos::kOk) FailOnFile("Cannot look at", TargetDirectory.CStr(), error);
  for (int i = 0; i < 2 + kLastCategory; ++i) {
    ShortString<12> name = OriginalName(i);
    ShortString<255> copy = TargetDirectory;
    JoinPath(copy, name.CStr());
    if (!FileExists(name) || !FileExists(copy)) continue;
    error = dos::SameFile(name.CStr(), copy.CStr(), same);
    if (error != dos::kOk) FailOnFile("Cannot look at", copy.CStr(), error);
    if (!same) continue;
    ShowProblem(copy.CStr(), " is the original ", name.CStr());
    ShowLine("itself, not a copy. Nothing was changed.");
    return false;
  }
  return true;
}

bool MakeCategoryDirectory() {
  int error = dos::MakeDirectory(TargetDirectory.CStr());
  uint8_t attributes = 0;
  if (error == dos::kOk) return true;
  bool in_the_way = dos::GetAttributes(TargetDirectory.CStr(), attributes) == dos::kOk;
  if (in_the_way && (attributes & dos::kDirectory) != 0) return true;  // made by an earlier run
  ShowProblem("Cannot make ", TargetDirectory.CStr(),
              in_the_way ? ": a file of that name is in the way." : ".");
  ShowLine("Nothing was changed.");
  return false;
}

// Copies one original that is there and notes it for erasing; false when it
// is not there or its copy failed. Ctrl-C stops the run between two files.
bool CopyOriginal(const char* name) {
  CheckBreak();
  if (!FileExists(name)) return false;
  bool moved = MoveCopy(name);
  CheckBreak();
  if (moved) Moved[MovedCount++] = name;
  return moved;
}

void CopyEverything() {
  WriteLineEnd();
  WriteLineEnd();
  SetTextColor(kLightCyan);
  ShowLine("Copying Files. . .");
  ShowProgress();
  for (const char* name : kCatalogueFiles) {
    if (!CopyOriginal(name)) continue;
    WriteLineEnd();
    Status(kLightBlue, " Copying ");
    WriteText(name);
    ShowLine(". . .");
    ShowProgress();
  }
  WriteLineEnd();
  Status(kLightBlue, " Copying Categories --->  ");
  WriteLineEnd();
  for (int16_t n = kFirstCategory; n <= kLastCategory; ++n) {
    if (!CopyOriginal(FirstReleaseCategoryName(n).CStr())) continue;
    GotoXY(29, 11);
    WriteNumber(n);
    WriteLineEnd();
    ShowProgress();
  }
  BlankMeter();
}

// The files in Failures, each on a line of its own after the prefix; past
// kFailuresNamed they are only counted.
void ListFailures(const char* prefix) {
  StartProblem();
  int named = FailureCount < kFailuresNamed ? FailureCount : kFailuresNamed;
  for (int i = 0; i < named; ++i) {
    WriteText(prefix);
    WriteText(Failures[i].name);
    ShowLine(Failures[i].reason);
  }
  if (FailureCount > named) {
    WriteText("and ");
    WriteNumber(FailureCount - named);
    ShowLine(" more files.");
  }
}

void ReportFailures() {
  ListFailures("Cannot move ");
  ShowLine("Nothing was erased and TOLVANE.CFG is unchanged: the door runs as before.");
}

// Every original about to be erased can be: a read-only one would stop the
// erasing halfway, so it stops the run before anything is erased.
bool AllErasable() {
  for (int i = 0; i < MovedCount; ++i) {
    uint8_t attributes = 0;
    int error = dos::GetAttributes(Moved[i].CStr(), attributes);
    if (error == dos::kOk && (attributes & dos::kReadOnly) != 0) error = dos::kAccessDenied;
    if (error == dos::kOk) continue;
    ShowProblem("Cannot erase ", Moved[i].CStr(), ": ");
    WriteText(dos::ErrorText(error));
    ShowLine(". Nothing was erased and TOLVANE.CFG is unchanged.");
    return false;
  }
  return true;
}

// The copies' names reach the disk together, once every copy is whole; the
// originals may be erased only after that.
bool CopiesOnDisk() {
  int error = dos::CommitDirectory(TargetDirectory.CStr());
  if (error == dos::kOk) return true;
  ShowProblem("Cannot make sure of ", TargetDirectory.CStr(), ": ");
  WriteText(dos::ErrorText(error));
  ShowLine(". Nothing was erased and TOLVANE.CFG is unchanged.");
  return false;
}

// Erases the originals copied in this run, by the list made while copying,
// categories first, the word total and the catalogue last.
void EraseMoved() {
  for (int i = MovedCount - 1; i >= 0; --i) EraseOrFail(Moved[i].CStr());
  int error = dos::CommitDirectory("");
  if (error != dos::kOk) FailOnFile("Cannot make sure of", SourceDirectory.CStr(), error);
}

// Whether the category directory holds a copy of the original, itself
// another file, with the same bytes.
bool HasIdenticalCopy(const char* name) {
  ShortString<255> copy = TargetDirectory;
  JoinPath(copy, name);
  if (!FileExists(copy)) return false;
  bool same = false;
  int error = dos::SameFile(name, copy.CStr(), same);
  if (error != dos::kOk) FailOnFile("Cannot look at", copy.CStr(), error);
  return !same && CompareWithSource(name, copy.CStr()) == Match::kSame;
}

// TOLVANE.CFG names the category directory, so the door runs from there;
// originals still beside the door were left by a run stopped while it
// erased. Those whose identical copy is in the category directory are
// erased now; any other stays, and is named.
int FinishEarlierRun() {
  TargetDirectory = Settings.CategoryDirectory;
  dos::Path current;
  if (dos::GetCurrentDirectory(current) != dos::kOk) FailAndHalt("Cannot read the current directory.");
  SourceDirectory = current;
  MovedCount = 0;
  FailureCount = 0;
  for (int i = 0; i < 2 + kLastCategory; ++i) {
    ShortString<12> name = OriginalName(i);
    if (!FileExists(name)) continue;
    if (HasIdenticalCopy(name.CStr()))
      Moved[MovedCount++] = name;
    else
      Failures[FailureCount++] = {name, ": it has no identical copy in the category directory."};
  }
  SetTextColor(kLightCyan);
  WriteChar(kSquare);
  SetTextColor(kWhite);
  ShowLine(" TOLVANE.CFG already names the category directory:");
  WriteText("  ");
  WritePath(Settings.CategoryDirectory);
  WriteLineEnd();
  if (MovedCount == 0 && FailureCount == 0) {
    ShowLine("  This installation is at release 1.1; nothing was changed.");
    return 0;
  }
  if (MovedCount > 0 && !AllErasable()) return 1;
  EraseMoved();
  if (MovedCount > 0) {
    WriteText("  An earlier conversion was cut short: ");
    WriteNumber(MovedCount);
    ShowLine(" originals with copies there are now erased.");
  }
  if (FailureCount == 0) return 0;
  ShowProblem("These stay beside the door:");
  ListFailures("");
  return 1;
}

int ConvertHeldDoor();

}  // namespace

int ConvertLayout() {
  ClearScreen();
  if (!FileExists(kSettingsName)) {
    ReportMissingSettings();
    return 0;
  }
  dos::Handle lock = -1;
  if (!HoldDoor("", lock)) {
    ShowProblem("Another tool is at work in this door. Nothing was changed; try again later.");
    return 1;
  }
  int exit_code = ConvertHeldDoor();
  ReleaseDoor(lock);
  return exit_code;
}

namespace {

// The conversion while no other tool works in the door.
int ConvertHeldDoor() {
  int exit_code = 0;
  if (!ReadSettings(exit_code)) return exit_code;
  if (!Settings.CategoryDirectory.Empty()) return FinishEarlierRun();
  Status(kLightBlue, " Converting Configuration of v1.0 to v1.1. . .");
  if (!ReadDirectories() || !SettingsWritable()) return 1;
  WriteLineEnd();
  WriteLineEnd();
  Status(kLightCyan, " Creating ");
  WritePath(TargetDirectory);
  WriteText(". . .");
  if (!MakeCategoryDirectory() || !TargetIsElsewhere()) return 1;

  FailureCount = 0;
  MovedCount = 0;
  CopyEverything();
  if (FailureCount > 0) {
    ReportFailures();
    return 1;
  }
  if (!CopiesOnDisk() || !AllErasable()) return 1;
  CheckBreak();
  // From here on the run finishes: the door is pointed at the checked
  // copies first, and only then are the originals erased.
  Settings.CategoryDirectory = TargetDirectory;
  WriteSettingsFile(Settings);
  EraseMoved();
  return 0;
}

}  // namespace
