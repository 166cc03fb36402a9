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

template <int Max>
void Join(ShortString<Max>& path, const char* name) {
  if (path.Empty() || path.text[path.length - 1] != '\\') path.Append('\\');
  path.Append(name);
}

void Status(uint8_t square_colour, const char* text) {
  SetTextColor(square_colour);
  WriteChar(kSquare);
  SetTextColor(15);
  WriteText(text);
}

// A problem in light red on a line of its own below what is on the screen.
void ShowProblem(const char* first, const char* second = "", const char* third = "") {
  if (WhereX() != 1) WriteLineEnd();
  WriteLineEnd();
  SetTextColor(12);
  WriteText(first);
  WriteText(second);
  WriteText(third);
  WriteLineEnd();
}

bool SizeOf(const char* name, uint32_t& size) {
  dos::Handle handle = -1;
  if (dos::Open(name, dos::Access::kReadOnly, handle) != dos::kOk) return false;
  bool known = dos::FileSize(handle, size) == dos::kOk;
  dos::Close(handle);
  return known;
}

// True when both files hold the same bytes.
bool SameContents(const char* first, const char* second) {
  uint32_t first_size = 0, second_size = 0;
  if (!SizeOf(first, first_size) || !SizeOf(second, second_size) || first_size != second_size)
    return false;
  dos::Handle a = -1, b = -1;
  if (dos::Open(first, dos::Access::kReadOnly, a) != dos::kOk) return false;
  if (dos::Open(second, dos::Access::kReadOnly, b) != dos::kOk) {
    dos::Close(a);
    return false;
  }
  static uint8_t block_a[CopyBlockSize], block_b[CopyBlockSize];
  bool same = true;
  for (;;) {
    uint16_t read_a = 0, read_b = 0;
    if (dos::Read(a, block_a, CopyBlockSize, read_a) != dos::kOk ||
        dos::Read(b, block_b, CopyBlockSize, read_b) != dos::kOk || read_a != read_b) {
      same = false;
      break;
    }
    if (read_a == 0) break;
    for (int i = 0; i < read_a && same; ++i) same = block_a[i] == block_b[i];
    if (!same) break;
  }
  dos::Close(a);
  dos::Close(b);
  return same;
}

const char* CopyProblem(CopyResult result) {
  switch (result) {
    case CopyNoSource: return ": it cannot be opened.";
    case CopyNoTarget: return ": the copy cannot be created.";
    case CopyShortWrite: return ": the copy came through short (is the disk full?).";
    default: return ": the copy is not whole.";
  }
}

// Copies one first-release file into the category directory and checks the
// copy. A copy left by an earlier run counts when it holds the same bytes;
// a different file of that name is never overwritten.
bool MoveCopy(const char* name) {
  ShortString<255> source = SourceDirectory, target = TargetDirectory;
  Join(source, name);
  Join(target, name);
  if (FileExists(target)) {
    if (SameContents(source.CStr(), target.CStr())) return true;
    Failures[FailureCount++] = {name, ": CATEGORY holds a different file of that name."};
    return false;
  }
  CopyResult result = CopyFile(source, target);
  uint32_t source_size = 0, target_size = 1;
  if (result == CopyDone && (!SizeOf(source.CStr(), source_size) ||
                             !SizeOf(target.CStr(), target_size) || source_size != target_size))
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
  SetTextColor(15);
  WriteChar(kSquare);
  WriteText(" TOLVANE.CFG ");
  SetTextColor(12);
  WriteText("not found!");
  AlertTone();
}

// Reads the first-release values; false when the file cannot be used or is
// at release 1.1 already.
bool ReadSettings(int& exit_code) {
  SettingsStatus status = ReadSettingsFile(Settings);
  if (!status.ok()) {
    ShortString<80> text;
    DescribeSettingsStatus(status, text);
    ShowProblem(text.CStr(), "; nothing was changed.");
    exit_code = 1;
    return false;
  }
  if (!Settings.CategoryDirectory.Empty()) {
    SetTextColor(11);
    WriteChar(kSquare);
    SetTextColor(15);
    WriteText(" TOLVANE.CFG already names the category directory:");
    WriteLineEnd();
    WriteText("  ");
    WriteText(Settings.CategoryDirectory);
    WriteLineEnd();
    WriteText("  This installation is at release 1.1; nothing was changed.");
    WriteLineEnd();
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
  Join(target, "CATEGORY");
  if (target.length > ShortString<80>::kMax) {
    ShowProblem("The door's path is too long: its CATEGORY directory would pass the");
    WriteText("80 characters that TOLVANE.CFG holds. Nothing was changed; TOLVANE_DRIVES");
    WriteLineEnd();
    WriteText("can give the door a shorter path (see tl-convert --help).");
    WriteLineEnd();
    return false;
  }
  SourceDirectory = current;
  TargetDirectory = target;
  return true;
}

bool MakeCategoryDirectory() {
  int error = dos::MakeDirectory(TargetDirectory.CStr());
  uint8_t attributes = 0;
  if (error == dos::kOk) return true;
  if (dos::GetAttributes(TargetDirectory.CStr(), attributes) == dos::kOk &&
      (attributes & dos::kDirectory) != 0)
    return true;
  ShowProblem("Cannot make ", TargetDirectory.CStr(), "; nothing was changed.");
  return false;
}

void CopyEverything() {
  WriteLineEnd();
  WriteLineEnd();
  SetTextColor(11);
  WriteText("Copying Files. . .");
  WriteLineEnd();
  for (const char* name : kCatalogueFiles) {
    if (!FileExists(name) || !MoveCopy(name)) continue;
    WriteLineEnd();
    Status(9, " Copying ");
    WriteText(name);
    WriteText(". . .");
    WriteLineEnd();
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
  if (!FileExists("TOLVANE.CFG")) {
    ReportMissingSettings();
    return 0;
  }
  int exit_code = 0;
  if (!ReadSettings(exit_code)) return exit_code;
  Status(9, " Converting Configuration of v1.0 to v1.1. . .");
  if (!ReadDirectories()) return 1;
  WriteLineEnd();
  WriteLineEnd();
  Status(11, " Creating ");
  WriteText(TargetDirectory);
  WriteText(". . .");
  if (!MakeCategoryDirectory()) return 1;

  FailureCount = 0;
  CopyEverything();
  if (FailureCount > 0) {
    ShowProblem("Cannot move ", Failures[0].name.CStr(), Failures[0].reason);
    for (int i = 1; i < FailureCount; ++i) {
      WriteText("Cannot move ");
      WriteText(Failures[i].name);
      WriteText(Failures[i].reason);
      WriteLineEnd();
    }
    WriteText("Nothing was erased and TOLVANE.CFG is unchanged: the door runs as before.");
    WriteLineEnd();
    return 1;
  }
  EraseOriginals();
  Settings.CategoryDirectory = TargetDirectory;
  WriteSettingsFile(Settings);
  return 0;
}
