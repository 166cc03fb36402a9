// The conversion's rows and messages, drawn through the console.
#include "convert/convert_screen.h"

#include "formats/door_hold.h"
#include "platform/console.h"
#include "toolkit/files.h"
#include "toolkit/screen.h"

namespace {

using Stage = Original::Stage;

constexpr uint8_t kSquare = 254;  // "■", which begins each status row
// A category directory longer than this is shown by its end, so that the
// row it stands on does not run over into the next and the rows below stay
// where they are.
constexpr int kShownPathMax = 63;
// So many refused originals are named one by one; the rest are counted, so
// that the list never pushes the top of the screen away.
constexpr int kRefusalsNamed = 8;

// The rows that what the door's hold finished takes at the top of the
// screen: the conversion's rows stand that much lower.
int rows_above = 0;

void Status(uint8_t square_colour, const char* text) {
  SetTextColor(square_colour);
  WriteChar(kSquare);
  SetTextColor(kWhite);
  WriteText(text);
}

void ShowLine(const char* text) {
  WriteText(text);
  WriteLineEnd();
}

void WritePath(const ShortString<80>& path) {
  if (path.length <= kShownPathMax) {
    WriteText(path);
    return;
  }
  WriteText("...");
  WriteText(path.text + path.length - (kShownPathMax - 3));
}

// A problem in light red on a line of its own below what is on the screen,
// one row left blank; later text stays light red.
void StartProblem() {
  if (WhereX() != 1) WriteLineEnd();
  WriteLineEnd();
  SetTextColor(kLightRed);
}

// One message, broken between words where it passes the right edge.
void ShowWrapped(const char* text) {
  WriteWrapped(text);
  WriteLineEnd();
}

void ShowProblem(const char* first, const char* second = "", const char* third = "") {
  StartProblem();
  ShortString<255> text;
  text.Append(first);
  text.Append(second);
  text.Append(third);
  ShowWrapped(text.CStr());
}

void ShowNothingChanged() { ShowLine("Nothing was changed."); }

// Why the original stays, after its name: "it cannot be opened: access
// denied.", with the DOS services' own words for the error.
void AppendProblem(ShortString<255>& text, const Original& original) {
  const char* reason = "";
  bool with_error = true;
  switch (original.problem) {
    case Problem::kNone: with_error = false; break;
    case Problem::kNotErasable: reason = "it may not be erased here"; break;
    case Problem::kDifferentCopy:
      reason = "CATEGORY holds a different file of that name";
      with_error = false;
      break;
    case Problem::kCopyUnreadable:
      reason = "the file of that name in the category directory cannot be read";
      break;
    case Problem::kOriginalUnreadable: reason = "it cannot be read"; break;
    case Problem::kCannotOpen: reason = "it cannot be opened"; break;
    case Problem::kCannotCreate: reason = "the copy cannot be made"; break;
    case Problem::kCopyShort: reason = "the copy came through short"; break;
    case Problem::kIsItself:
      reason = "its copy would be the file itself";
      with_error = false;
      break;
    case Problem::kCopyDiffers:
      reason = "its copy read back different and was erased again";
      with_error = false;
      break;
    case Problem::kCheckFailed:
      reason = "its copy could not be read back and was erased again";
      break;
    case Problem::kNoIdenticalCopy:
      reason = "it has no identical copy in the category directory";
      with_error = false;
      break;
  }
  text.Append(reason);
  if (with_error) {
    text.Append(": ");
    text.Append(dos::ErrorText(original.error));
  }
  text.Append(".");
}

// The originals refused (all of them, or only those refused for `only`),
// each on a line of its own after the prefix; past kRefusalsNamed they are
// only counted.
void ListRefused(const Conversion& c, const char* prefix, Problem only = Problem::kNone) {
  StartProblem();
  int listed = 0;
  for (int i = 0; i < kOriginalCount; ++i) {
    const Original& original = c.originals[i];
    if (original.stage != Stage::kRefused) continue;
    if (only != Problem::kNone && original.problem != only) continue;
    if (++listed > kRefusalsNamed) continue;
    ShortString<255> line;
    line.Append(prefix);
    line.Append(FirstReleaseFile(i));
    line.Append(": ");
    AppendProblem(line, original);
    ShowWrapped(line.CStr());
  }
  if (listed <= kRefusalsNamed) return;
  WriteText("and ");
  WriteNumber(listed - kRefusalsNamed);
  ShowLine(" more files.");
}

bool AnyRefused(const Conversion& c, Problem problem, int from = 0, int to = kOriginalCount) {
  for (int i = from; i < to; ++i)
    if (c.originals[i].stage == Stage::kRefused && c.originals[i].problem == problem) return true;
  return false;
}

}  // namespace

void ShowSettingsMissing() {
  WriteLineEnd();
  SetTextColor(kWhite);
  WriteChar(kSquare);
  WriteText(" TOLVANE.CFG ");
  SetTextColor(kLightRed);
  WriteText("not found!");
  AlertTone();
}

void ShowDoorBusy() {
  dos::Path advice;
  dos::LockAdvice("", advice);
  ShowProblem("Another tool is at work in this door. Nothing was changed; try again later.", advice.CStr());
}

void ShowSettingsRefused(const SettingsStatus& status) {
  ShortString<255> text;
  DescribeSettingsStatus(status, text);
  // The setup's keys that rewrite the file are tl-utils', not this program's.
  if (status.code == SettingsStatus::kBareLineFeeds) {
    text.Truncate(text.length - static_cast<int>(sizeof kRewriteKeys - 1));
    text.Append("run tl-utils and ");
    text.Append(kRewriteKeys);
  }
  char last = text.Empty() ? 0 : text[text.length - 1];
  if (last != '.' && last != '!' && last != '?') text.Append(".");
  ShowProblem(text.CStr());
  ShowNothingChanged();
}

void ShowSettingsCutShort() {
  ShowProblem("TOLVANE.CFG ends before its third line.");
  ShowNothingChanged();
}

void ShowConvertingTitle() { Status(kLightBlue, " Converting Configuration of v1.0 to v1.1. . ."); }

void ShowCreating(const ShortString<80>& category) {
  WriteLineEnd();
  WriteLineEnd();
  Status(kLightCyan, " Creating ");
  WritePath(category);
  WriteText(". . .");
}

void ShowAlreadyNamed(const ShortString<80>& category) {
  Status(kLightCyan, " TOLVANE.CFG already names the category directory:");
  WriteLineEnd();
  WriteText("  ");
  WritePath(category);
  WriteLineEnd();
}

void ShowAtRelease11() { ShowLine("  This installation is at release 1.1; nothing was changed."); }

void ShowMovingBeside() {
  Status(kLightCyan, " Moving the first-release files still beside the door into it. . .");
}

void ShowCopyingFiles() {
  WriteLineEnd();
  WriteLineEnd();
  SetTextColor(kLightCyan);
  ShowLine("Copying Files. . .");
  ShowProgress();
}

void ShowCatalogueFileMoved(const Conversion& c, int original) {
  WriteLineEnd();
  bool copied = c.originals[original].copied;
  Status(kLightBlue, copied ? " Copying " : " ");
  WriteText(FirstReleaseFile(original));
  ShowLine(copied ? ". . ." : " is in CATEGORY already.");
  ShowProgress();
}

void ShowCategoriesLabel() {
  WriteLineEnd();
  Status(kLightBlue, " Copying Categories --->  ");
  WriteLineEnd();
}

// Each number is written over the one before it; the numbers only grow, so
// no digit of an earlier one is left over.
void ShowCategoryCopied(int original) {
  GotoXY(kCategoryNumberColumn, kCategoryNumberRow + rows_above);
  WriteNumber(CategoryNumber(original));
  WriteLineEnd();
  ShowProgress();
}

// CopyFile shows the share copied after the name, and blanks the row when
// the copy is over, whatever its outcome.
void ShowCopyMeter(int original) {
  int column = WhereX(), row = WhereY();
  GotoXY(1, kMeterRow + rows_above);
  SetTextColor(kWhite);
  WriteText("  ");
  WriteText(FirstReleaseFile(original));
  WriteText("  ");
  CopyMeterColumn = WhereX();
  CopyMeterRow = kMeterRow + rows_above;
  WriteText("0% ");
  GotoXY(column, row);
  ShowProgress();
}

void EndCopyMeter() { CopyMeterRow = 0; }

void ShowDirectoryRefused(const DirectoryCheck& check) {
  if (WhereX() != 1) WriteLineEnd();
  WriteLineEnd();
  ShowDirectoryProblem(check, "Nothing was changed.");
}

void ShowSettingsNotWritable(int error) {
  ShowProblem("TOLVANE.CFG cannot be written: ", dos::ErrorText(error), ".");
  ShowNothingChanged();
}

void ShowUnerasable(const Conversion& c) {
  ListRefused(c, "Cannot move ", Problem::kNotErasable);
  ShowNothingChanged();
}

void ShowCannotMake(const Conversion& c, int error, bool in_the_way) {
  ShortString<255> text("Cannot make ");
  text.Append(c.target);
  text.Append(": ");
  text.Append(in_the_way ? "a file of that name is in the way" : dos::ErrorText(error));
  text.Append(".");
  ShowProblem(text.CStr());
  ShowNothingChanged();
}

void ShowClash(const Conversion& c, Clash clash, int original) {
  if (clash == Clash::kIsTheDoor) {
    ShowProblem(c.target.CStr(), " is the door's own directory under another name.");
    ShowNothingChanged();
    return;
  }
  FileName copy = c.target;
  JoinPath(copy, FirstReleaseFile(original).CStr());
  ShowProblem(copy.CStr(), " is the original ", FirstReleaseFile(original).CStr());
  ShowLine("itself, not a copy. Nothing was changed.");
}

// When a different file in the category directory keeps an original out,
// the way to mend it; a catalogue there was made by an addition since the
// setup, whose category files must then be added again.
void ShowCopiesThereDiffer(const Conversion& c, bool category_named) {
  ListRefused(c, "Cannot move ");
  ShowNothingChanged();
  if (!AnyRefused(c, Problem::kDifferentCopy)) return;
  ShowWrapped("Move each such file out of CATEGORY and run tl-convert again.");
  if (category_named && AnyRefused(c, Problem::kDifferentCopy, 0, kCatalogueFiles))
    ShowWrapped("The first release's catalogue then takes the place of the one there: "
                "add again with A the category files catalogued since the setup.");
}

void ShowMoveFailures(const Conversion& c) {
  ListRefused(c, "Cannot move ");
  ShowLine("Nothing was erased and TOLVANE.CFG is unchanged: the door runs as before.");
}

void ShowCannotCommit(const Conversion& c, int error) {
  ShortString<255> text("Cannot make sure of ");
  text.Append(c.target);
  text.Append(": ");
  text.Append(dos::ErrorText(error));
  text.Append(". Nothing was erased and TOLVANE.CFG is unchanged.");
  ShowProblem(text.CStr());
}

void ShowMovedBeside(const Conversion& c) {
  int moved = c.Count(Stage::kMoved), copied = c.CountCopied();
  WriteLineEnd();
  Status(kLightBlue, " Moved into CATEGORY: ");
  WriteNumber(moved);
  WriteText(moved == 1 ? " file (" : " files (");
  WriteNumber(copied);
  WriteText(" copied, ");
  WriteNumber(moved - copied);
  ShowLine(" found there already).");
  ShowLine("  The originals beside the door are erased; TOLVANE.CFG is as it was.");
}

void ShowFinishedElsewhere(const Conversion& c) {
  int moved = c.Count(Stage::kMoved);
  if (moved > 0) {
    WriteText("  Beside the door, ");
    WriteNumber(moved);
    ShowLine(" originals with copies there are now erased.");
  }
  if (c.Count(Stage::kRefused) == 0) return;
  ShowProblem("These stay beside the door:");
  ListRefused(c, "");
}

void ShowFinishedChange() {
  rows_above = 0;
  if (FinishedChange.Empty()) return;
  SetTextColor(kWhite);
  ShowWrapped(FinishedChange.CStr());
  WriteLineEnd();
  rows_above = WhereY() - 1;
  FinishedChange.Clear();
}
