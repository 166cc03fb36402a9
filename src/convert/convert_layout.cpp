// The layout conversion: read the settings, make CATEGORY, copy every
// first-release file into it, and only when all copies are whole erase the
// originals and write the four-line TOLVANE.CFG.
#include "convert/convert_layout.h"

#include "formats/category_files.h"
#include "formats/config_files.h"
#include "platform/console.h"
#include "toolkit/files.h"
#include "toolkit/screen.h"

namespace {

constexpr uint8_t kSquare = 254;
constexpr int kFirstCategory = 1, kLastCategory = 60;
const char* const kCatalogueFiles[2] = {"TOLVANE.CAT", "TOLVANE.SIZ"};
const char* const kSettingsName = "TOLVANE.CFG";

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
// So many failures are named one by one; the rest are counted, so that the
// list never pushes the top of the screen away.
constexpr int kFailuresNamed = 8;

void Status(uint8_t square_colour, const char* text) {
  SetTextColor(square_colour);
  WriteChar(kSquare);
  SetTextColor(15);
  WriteText(text);
}

// A problem in light red on a line of its own below what is on the screen;
// later text stays light red.
void ShowProblem(const char* first, const char* second = "", const char* third = "") {
  if (WhereX() != 1) WriteLineEnd();
  WriteLineEnd();
  SetTextColor(12);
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

bool SizeOf(const char* name, uint32_t& size) {
  dos::Handle handle = -1;
  if (dos::Open(name, dos::Access::kRead, handle) != dos::kOk) return false;
  bool known = dos::FileSize(handle, size) == dos::kOk;
  dos::Close(handle);
  return known;
}

// How a file already in CATEGORY stands to the one about to be copied there.
// kLeadingPart: it holds the first bytes of the source and nothing else, as a
// copy cut off by an earlier run leaves it.
enum class Match : uint8_t { kSame, kLeadingPart, kDifferent };

Match CompareWithSource(const char* source, const char* copy) {
  dos::Handle a = -1, b = -1;
  if (dos::Open(source, dos::Access::kRead, a) != dos::kOk) return Match::kDifferent;
  if (dos::Open(copy, dos::Access::kRead, b) != dos::kOk) {
    dos::Close(a);
    return Match::kDifferent;
  }
  static uint8_t block_a[CopyBlockSize], block_b[CopyBlockSize];
  Match match = Match::kDifferent;
  for (;;) {
    uint16_t read_a = 0, read_b = 0;
    if (dos::Read(a, block_a, CopyBlockSize, read_a) != dos::kOk ||
        dos::Read(b, block_b, CopyBlockSize, read_b) != dos::kOk || read_b > read_a)
      break;
    bool equal = true;
    for (int i = 0; i < read_b && equal; ++i) equal = block_a[i] == block_b[i];
    if (!equal) break;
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
    if (match == Match::kDifferent) {
      Failures[FailureCount++] = {name, ": CATEGORY holds a different file of that name."};
      return false;
    }
  }
  CopyResult result = CopyFile(source, target);
  uint32_t source_size = 0, target_size = 0;
  if (result == CopyDone && (!SizeOf(source.CStr(), source_size) ||
                             !SizeOf(target.CStr(), target_size) || source_size != target_size))
    result = CopyShortWrite;
  if (result == CopyDone) return true;
  if (result == CopyShortWrite) dos::Erase(target.CStr());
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
  SetTextColor(15);
  WriteChar(kSquare);
  WriteText(" TOLVANE.CFG ");
  SetTextColor(12);
  WriteText("not found!");
  AlertTone();
}

// Reads the first-release values; false when the file cannot be used or is
// at release 1.1 already, with exit_code set.
bool ReadSettings(int& exit_code) {
  SettingsStatus status = ReadSettingsFile(Settings);
  exit_code = 1;
  if (!status.ok()) {
    ShortString<80> text;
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
  if (!Settings.CategoryDirectory.Empty()) {
    SetTextColor(11);
    WriteChar(kSquare);
    SetTextColor(15);
    ShowLine(" TOLVANE.CFG already names the category directory:");
    WriteText("  ");
    WriteText(Settings.CategoryDirectory);
    WriteLineEnd();
    ShowLine("  This installation is at release 1.1; nothing was changed.");
    exit_code = 0;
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
  if (target.length > ShortString<80>::kMax) {
    ShowProblem("The door's path is too long: its CATEGORY directory would pass the");
    ShowLine("80 characters that TOLVANE.CFG holds. Nothing was changed; TOLVANE_DRIVES");
    ShowLine("can give the door a shorter path (see tl-convert --help).");
    return false;
  }
  SourceDirectory = current;
  TargetDirectory = target;
  return true;
}

// TOLVANE.CFG is rewritten last, after the originals are gone; a file that
// cannot be written must stop the run before anything is changed.
bool SettingsWritable() {
  dos::Handle probe = -1;
  int error = dos::Open(kSettingsName, dos::Access::kReadWrite, probe);
  if (error == dos::kOk) {
    dos::Close(probe);
    return true;
  }
  ShowProblem("TOLVANE.CFG cannot be written: ", dos::ErrorText(error), ".");
  ShowLine("Nothing was changed.");
  return false;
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

void CopyEverything() {
  WriteLineEnd();
  WriteLineEnd();
  SetTextColor(11);
  ShowLine("Copying Files. . .");
  for (const char* name : kCatalogueFiles) {
    if (!FileExists(name) || !MoveCopy(name)) continue;
    WriteLineEnd();
    Status(9, " Copying ");
    WriteText(name);
    ShowLine(". . .");
  }
  WriteLineEnd();
  Status(9, " Copying Categories --->  ");
  WriteLineEnd();
  for (int16_t n = kFirstCategory; n <= kLastCategory; ++n) {
    ShortString<12> name = FirstReleaseCategoryName(n);
    if (!FileExists(name)) continue;
    if (!MoveCopy(name.CStr())) continue;
    GotoXY(29, 11);
    WriteNumber(n);
    WriteLineEnd();
  }
}

void ReportFailures() {
  ShowProblem("Cannot move ", Failures[0].name.CStr(), Failures[0].reason);
  int named = FailureCount < kFailuresNamed ? FailureCount : kFailuresNamed;
  for (int i = 1; i < named; ++i) {
    WriteText("Cannot move ");
    WriteText(Failures[i].name);
    ShowLine(Failures[i].reason);
  }
  if (FailureCount > named) {
    WriteText("and ");
    WriteNumber(FailureCount - named);
    ShowLine(" more files.");
  }
  ShowLine("Nothing was erased and TOLVANE.CFG is unchanged: the door runs as before.");
}

void EraseOriginals() {
  for (int16_t n = kFirstCategory; n <= kLastCategory; ++n) {
    ShortString<12> name = FirstReleaseCategoryName(n);
    if (FileExists(name)) EraseOrFail(name.CStr());
  }
  for (int i = 1; i >= 0; --i)
    if (FileExists(kCatalogueFiles[i])) EraseOrFail(kCatalogueFiles[i]);
}

}  // namespace

int ConvertLayout() {
  ClearScreen();
  if (!FileExists(kSettingsName)) {
    ReportMissingSettings();
    return 0;
  }
  int exit_code = 0;
  if (!ReadSettings(exit_code)) return exit_code;
  Status(9, " Converting Configuration of v1.0 to v1.1. . .");
  if (!ReadDirectories() || !SettingsWritable()) return 1;
  WriteLineEnd();
  WriteLineEnd();
  Status(11, " Creating ");
  WritePath(TargetDirectory);
  WriteText(". . .");
  if (!MakeCategoryDirectory()) return 1;

  FailureCount = 0;
  CopyEverything();
  if (FailureCount > 0) {
    ReportFailures();
    return 1;
  }
  EraseOriginals();
  Settings.CategoryDirectory = TargetDirectory;
  WriteSettingsFile(Settings);
  return 0;
}
