// The door check: where the door is, a change a stopped run left half-done,
// the configuration files, then the category directory
// (catalogue_check.cpp), then the temporary files runs left and the
// players' files.
#include "utils/door_check.h"

#include "formats/category_directory.h"
#include "formats/category_files.h"
#include "formats/config_files.h"
#include "formats/door_journal.h"
#include "formats/first_release.h"
#include "formats/raw_lines.h"
#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/dos_names.h"
#include "toolkit/files.h"
#include "utils/catalogue_check.h"
#include "utils/check_report.h"
#include "utils/door_files.h"

namespace {

// Both files are opened by bare name, so their checks must run while the door's directory is the
// current one.
constexpr const char kControlFile[] = "TOLVANE.CTL";
constexpr const char kSettingsFile[] = "TOLVANE.CFG";
// Only named in the report; the search itself is dos::FindLeftovers's.
constexpr const char kTemporaryPattern[] = "~TL?????.$??";
// The old file a DOS run moves aside while it puts the new one in its place.
constexpr const char kKeptAsidePattern[] = "~TL?????.B??";
const char* const kPlayerFiles[] = {"TLSCORE.DAT", "TOLVANE.USR", "TOLVANE.TIM"};

// ---- Where the door is ----

void CheckWhere(const dos::Path& door) {
  Report(Finding::kDoor, door.CStr());
  dos::Path line;
  // Each drive-map line is reported in turn until DriveMapLine returns false, and the code page
  // follows as one more such line.
  for (int i = 0; dos::DriveMapLine(i, line); ++i) Report(Finding::kDriveMapLine, "", line.CStr());
  ShortString<255> page;
  code_page::Describe(page);
  Report(Finding::kDriveMapLine, "", page.CStr());
  if (dos::DrivesAssumed()) Report(Finding::kDrivesAssumed);
  // Components start after "C:\" and after each backslash.
  for (int start = 3, end = 3; start < door.length; start = ++end) {
    while (end < door.length && door.text[end] != '\\') ++end;
    // For C:\BBS\DOORS, start 3 and end 6 give BBS, then start 7 and end 12 give DOORS, and start
    // becomes 13, past the length.
    if (dos::IsDosName(door.text + start, end - start)) continue;
    ShortString<80> component;
    component.AssignCut(door.text + start, end - start);  // shown in a message
    MakePrintable(component);
    // Only the first component that is no DOS name is reported, and the length and namesake checks
    // are skipped after it.
    Report(Finding::kDoorPathNotDos, door.CStr(), component.CStr());
    return;
  }
  // "\CATEGORY" is 9 characters: a 71-character door path gives 80 and passes, a 72-character one
  // gives 81 and is reported.
  if (door.length + 9 > 80) {  // its "\CATEGORY" must fit line 4 of TOLVANE.CFG
    Report(Finding::kDoorPathTooLong, door.CStr());
    return;
  }
  // Any code but kOk from NameIsUnique is reported with its error text.
  int unique = dos::NameIsUnique(door.CStr());
  if (unique != dos::kOk) Report(Finding::kDoorPathNamesake, door.CStr(), dos::ErrorText(unique));
}

// ---- TOLVANE.CTL ----

// Each line as the tools write it: its keyword and, for the fixed lines,
// the whole line; the others hold the keyword, a blank and the answer.
struct ControlLineForm {
  const char* keyword;
  // Null where the answer after the keyword varies; otherwise the only line the tools write there.
  const char* fixed;
};
// Line n of the file is index n-1; only index 3 (BBSTYPE) has its answer checked against
// kBbsTypes, and only index 5 may start with ';'.
constexpr ControlLineForm kControlForm[10] = {
    {"SYSOPFIRST", nullptr}, {"SYSOPLAST", nullptr},    {"BBSNAME", nullptr},     {"BBSTYPE", nullptr},
    {"COMPORT", nullptr},    {"MONO", "MONO"},          {"STATUS", "STATUS ON"}, {"STATFORE", "STATFORE 15"},
    {"STATBACK", "STATBACK 1"}, {"COLOR1", "COLOR1"},
};
const char* const kBbsTypes[] = {"QUICK", "RBBS", "WWIV", "PHOENIX", "WILDCAT",
                                 "PCB12", "PCB14", "DOORSYS", "SPITFIRE"};

// kWritten: the line as the tools write it; kOtherValue: the right keyword with some other answer;
// kOtherKeyword: not the keyword expected at that place.
enum class LineFit : uint8_t { kWritten, kOtherValue, kOtherKeyword };

bool Equal(const char* text, int length, const char* word) {
  int i = 0;
  while (i < length && word[i] != 0 && text[i] == word[i]) ++i;
  // Only a whole match counts: Equal("MONO", 4, "MONO") is true, while Equal("MON", 3, "MONO")
  // stops with word[3] still 'O' and is false.
  return i == length && word[i] == 0;
}

LineFit FitOf(int index, const RawLine& line) {
  const char* text = line.text.text;
  // word_end stops at the first blank, or at the line's end when there is none.
  int word_end = 0;
  while (word_end < line.text.length && text[word_end] != ' ') ++word_end;
  // The monochrome line is "MONO", or ";MONO" to leave it off.
  int skip = index == 5 && word_end > 0 && text[0] == ';' ? 1 : 0;
  if (!Equal(text + skip, word_end - skip, kControlForm[index].keyword)) return LineFit::kOtherKeyword;
  // A line whose control flag is set is never taken as written, even under the right keyword.
  if (line.control) return LineFit::kOtherValue;
  if (kControlForm[index].fixed != nullptr)
    return line.text == kControlForm[index].fixed || (skip == 1 && line.text == ";MONO")
               ? LineFit::kWritten
               : LineFit::kOtherValue;
  // "BBSNAME" alone, with nothing after it, has no answer.
  if (word_end == line.text.length) return LineFit::kOtherValue;  // no blank after the keyword
  // Any answer after the blank is taken on lines other than BBSTYPE; there it must be one of the
  // list exactly, so "BBSTYPE  QUICK", with two blanks, is another value.
  if (index != 3) return LineFit::kWritten;
  for (const char* type : kBbsTypes)
    if (Equal(text + word_end + 1, line.text.length - word_end - 1, type)) return LineFit::kWritten;
  return LineFit::kOtherValue;
}

void CheckControlFile() {
  Said said{.file = kControlFile};
  if (!FileExists(kControlFile)) {
    Report(Finding::kControlMissing, said);
    return;
  }
  TextReader reader;
  int error = OpenText(reader, kControlFile);
  if (error != dos::kOk) {
    said.detail = WhyUnreadable(kControlFile, error);
    Report(Finding::kControlUnreadable, said);
    return;
  }
  RawLine line;
  int lines = 0;
  // stopped ends the reading and skips the verdicts on count and ending; whole only keeps back the
  // final kControlWhole.
  bool whole = true, stopped = false;
  RawLine::Ending last = RawLine::kCrLf;
  while (!stopped && ReadRawLine(reader, line)) {
    // said.a carries the number of the line being judged into each finding.
    said.a = ++lines;
    last = line.ending;
    MakePrintable(line.text);
    // A line ended by a lone LF or CR stops the check at that line.
    if (line.ending == RawLine::kLineFeed || line.ending == RawLine::kCarriageReturn) {
      said.detail = line.ending == RawLine::kLineFeed ? "LF alone" : "CR alone";
      Report(Finding::kControlBareLineFeeds, said);
      stopped = true;
    } else if (lines > 10) {
      Report(Finding::kControlExtra, said);
      whole = false;
      break;
    } else if (LineFit fit = FitOf(lines - 1, line); fit == LineFit::kOtherKeyword) {
      said.detail = kControlForm[lines - 1].keyword;
      Report(Finding::kControlKeyword, said);
      stopped = true;
    } else if (line.length > 80) {
      Report(Finding::kControlLong, said);
      whole = false;
    } else if (fit == LineFit::kOtherValue) {
      said.detail = line.text.CStr();
      Report(Finding::kControlValue, said);
      whole = false;
    }
  }
  // The read error is taken from the reader before it is closed.
  error = reader.error;
  CloseText(reader);
  if (error != dos::kOk) FailOnFile("Cannot read", kControlFile, error);
  // Comes before the early return, so a read-only file is reported even when its lines stopped the
  // check.
  WarnIfReadOnly(kControlFile, kControlFile, "X");
  if (stopped) return;
  said.a = lines;
  // Fewer than ten lines, none at all included, is reported as short, and no verdict on the ending
  // follows.
  if (lines < 10) {
    Report(Finding::kControlShort, said);
    return;
  }
  // The last line read ended at the end of the file, with no line ending.
  if (last == RawLine::kEndOfFile) {
    Report(Finding::kControlUnended, said);
    whole = false;
  }
  if (whole) Report(Finding::kControlWhole, said);
}

// ---- TOLVANE.CFG and the category directory it names ----

// Where the door takes its words from, when TOLVANE.CFG tells.
struct CategoryPlace {
  // Unset when no directory could be settled; directory holds a path only when known is set.
  bool known = false;
  dos::Path directory;
};

// Counts the file's raw lines; a failure to open or to read goes to FailOnFile.
int CountLines(const char* name) {
  TextReader reader;
  int error = OpenText(reader, name);
  if (error != dos::kOk) FailOnFile("Cannot read", name, error);
  RawLine line;
  int lines = 0;
  while (ReadRawLine(reader, line)) ++lines;
  error = reader.error;
  CloseText(reader);
  if (error != dos::kOk) FailOnFile("Cannot read", name, error);
  return lines;
}

// The file as the tools would write these settings.
ShortString<255> SettingsAsWritten(const GameSettings& settings) {
  ShortString<255> text;
  text.AppendNumber(settings.WordsPerDay);
  text.Append("\r\n");
  text.AppendNumber(settings.PointLoss);
  text.Append("\r\n");
  text.Append(settings.ShowWord);
  text.Append("\r\n");
  if (!settings.CategoryDirectory.Empty()) {
    text.Append(settings.CategoryDirectory);
    text.Append("\r\n");
  }
  return text;
}

// "10, 5, Y and C:\DOOR\CATEGORY": the values as the tools read them.
ShortString<255> SettingsRead(const GameSettings& settings) {
  // With no directory this gives "10, 5 and Y".
  ShortString<255> text;
  text.AppendNumber(settings.WordsPerDay);
  text.Append(", ");
  text.AppendNumber(settings.PointLoss);
  text.Append(settings.CategoryDirectory.Empty() ? " and " : ", ");
  text.Append(settings.ShowWord);
  if (!settings.CategoryDirectory.Empty()) {
    text.Append(" and ");
    text.Append(settings.CategoryDirectory);
  }
  MakePrintable(text);
  return text;
}

// Line 4: a path the door can open, a directory there, and whose it is.
// DOS takes the path's letters in either case, as the tools do.
CategoryPlace CheckCategoryPlace(const dos::Path& door, const Line80& line) {
  CategoryPlace place;
  // shown keeps the letters as written, for the messages; named, in upper case, is what is checked
  // and what becomes place.directory.
  ShortString<80> shown = line, named = line;
  named.UpperCase();
  MakePrintable(shown);
  Said said{.file = kSettingsFile, .detail = shown.CStr()};
  // "D:CATEGORY" or "\DOOR\CATEGORY" fail here and are reported as no full DOS path.
  bool full = named.length >= 3 && dos::IsDriveLetter(named.text[0]) && named.text[1] == ':' &&
              named.text[2] == '\\';
  DirectoryCheck check;
  if (full) check = CheckCategoryDirectory(named);
  ShortString<255> reason;
  if (!full) {
    reason = "it is no full DOS path (a drive, a colon and a backslash first)";
  } else if (check.code == DirectoryCheck::kNotDosName) {
    reason = "\"";
    reason.Append(check.component);
    reason.Append("\" is no DOS name");
    MakePrintable(reason);
  } else if (check.code == DirectoryCheck::kNotUnique && !dos::MeansAbsent(check.dos_error)) {
    reason.Clear();
    reason.Append(dos::ErrorText(check.dos_error));
  }
  if (!reason.Empty()) {
    said.more = reason.CStr();
    Report(Finding::kCategoryPath, said);
    return place;
  }
  uint8_t attributes = 0;
  int error = dos::GetAttributes(named.CStr(), attributes);
  if (error != dos::kOk && !dos::MeansAbsent(error)) FailOnFile("Cannot look for", named.CStr(), error);
  // An absent path, or one that is no directory, is missing; other errors have already gone to
  // FailOnFile.
  if (error != dos::kOk || (attributes & dos::kDirectory) == 0) {
    Report(Finding::kCategoryMissing, said);
    return place;
  }
  place.known = true;
  place.directory = named;
  dos::Path parent = ParentOf(named.CStr());
  FileName settings_there = parent;
  JoinPath(settings_there, kSettingsFile);
  // The directory is the door's own, or one directly inside it; failing that, a TOLVANE.CFG in its
  // parent marks another door's directory.
  if (SameDirectory(named.CStr(), door.CStr()) || SameDirectory(parent.CStr(), door.CStr())) {
    Report(Finding::kSettingsCurrent, said);
  } else if (FileExists(settings_there)) {
    said.more = parent.CStr();
    Report(Finding::kCategoryOtherDoor, said);
  } else {
    Report(Finding::kCategoryElsewhere, said);
  }
  return place;
}

// Returns an unknown place when the file is missing, unreadable, has lone line endings, a bad
// number or fewer than three lines.
CategoryPlace CheckSettingsFile(const dos::Path& door) {
  Said said{.file = kSettingsFile};
  if (!FileExists(kSettingsFile)) {
    Report(Finding::kSettingsMissing, said);
    return {};
  }
  GameSettings settings;
  SettingsStatus status = ReadSettingsFile(settings);
  ShortString<255> text;
  DescribeSettingsStatus(status, text);
  MakePrintable(text);
  said.detail = text.CStr();
  switch (status.code) {
    case SettingsStatus::kUnreadable:
      // For an unreadable file, the reason replaces the status description.
      said.detail = WhyUnreadable(kSettingsFile, status.dos_error);
      Report(Finding::kSettingsUnreadable, said);
      return {};
    case SettingsStatus::kBareLineFeeds: Report(Finding::kSettingsBareLineFeeds, said); return {};
    case SettingsStatus::kBadNumber: Report(Finding::kSettingsBadNumber, said); return {};
    case SettingsStatus::kRead: break;
  }
  WarnIfReadOnly(kSettingsFile, kSettingsFile, "X");
  // The file is read a second time to count its raw lines; fewer than three is short.
  said.a = CountLines(kSettingsFile);
  if (said.a < 3) {
    Report(Finding::kSettingsShort, said);
    return {};
  }
  // A show letter other than Y or N is reported, and the check goes on.
  if (settings.ShowWord != 'Y' && settings.ShowWord != 'N') {
    ShortString<1> letter;
    letter.Append(settings.ShowWord);
    MakePrintable(letter);
    Report(Finding::kSettingsShowWord, kSettingsFile, letter.CStr());
  }
  ShortString<255> written = SettingsAsWritten(settings);
  // Any byte that differs from the written form is reported, shown with the values as they were
  // read.
  if (!FileHolds(kSettingsFile, written.text, written.length)) {
    ShortString<255> read = SettingsRead(settings);
    Report(Finding::kSettingsForm, kSettingsFile, read.CStr());
  }
  if (!settings.CategoryDirectory.Empty()) return CheckCategoryPlace(door, settings.CategoryDirectory);
  Report(Finding::kSettingsFirstRelease, said);
  CategoryPlace place;
  place.known = true;
  place.directory = door;
  return place;
}

// The first release's files beside a door whose words lie elsewhere, and
// the different files of their names in the category directory that keep
// tl-convert from moving them there.
void CheckFirstReleaseBeside(const dos::Path& category) {
  // Runs before the category directory is entered, so the bare names are looked for in the door's
  // directory.
  bool catalogue = FileExists(kCatalogueFile), total = FileExists(kWordTotalFile);
  bool categories_beside = FileExists("CATEGORY.0??");
  int categories = 0;
  ShortString<255> in_the_way;
  for (int i = 0; i < kFirstReleaseFiles; ++i) {
    ShortString<12> name = FirstReleaseFile(i);
    if (i >= 2 && !categories_beside) break;
    if (!FileExists(name)) continue;
    if (i >= 2) ++categories;
    FileName there(category);
    JoinPath(there, name.CStr());
    // Only a file of the same name in the category directory that IsLeadingPartOf does not accept
    // is listed as in the way.
    if (!FileExists(there) || IsLeadingPartOf(there.CStr(), name.CStr())) continue;
    if (!in_the_way.Empty()) in_the_way.Append(", ");
    in_the_way.Append(name);
  }
  // No first-release file beside the door: no finding.
  if (!catalogue && !total && categories == 0) return;
  ShortString<255> what;
  if (catalogue) what = kCatalogueFile;
  if (total) {
    if (!what.Empty()) what.Append(", ");
    what.Append(kWordTotalFile);
  }
  if (categories > 0) {
    if (!what.Empty()) what.Append(", ");
    what.AppendNumber(categories);
    what.Append(categories == 1 ? " category file" : " category files");
  }
  Report(in_the_way.Empty() ? Finding::kFirstReleaseBeside : Finding::kFirstReleaseInTheWay,
         {.file = in_the_way.CStr(), .detail = what.CStr(), .more = category.CStr()});
}

// The category directory, entered for its check and left again.
void CheckCategoryDirectoryOf(const dos::Path& door, const CategoryPlace& place) {
  FileName own(door);
  JoinPath(own, "CATEGORY");
  FileName shown;
  // shown stays empty when the words are beside the door, is "CATEGORY\" for the door's own
  // CATEGORY, and is otherwise the full path joined with an empty name.
  bool beside = SameDirectory(place.directory.CStr(), door.CStr());
  if (!beside && SameDirectory(place.directory.CStr(), own.CStr())) {
    shown = "CATEGORY\\";
  } else if (!beside) {
    shown = place.directory;
    JoinPath(shown, "");
  }
  if (!beside) CheckFirstReleaseBeside(place.directory);
  // CheckCatalogue works inside the category directory; the return afterwards matters, since
  // ListPlayerFiles looks for bare names in the current directory.
  int error = dos::ChangeDirectory(place.directory.CStr());
  if (error != dos::kOk) FailOnFile("Cannot enter", place.directory.CStr(), error);
  CheckCatalogue(shown.CStr());
  error = dos::ChangeDirectory(door.CStr());
  if (error != dos::kOk) FailOnFile("Cannot return to", door.CStr(), error);
}

// ---- What stopped runs left ----

void CheckJournal(const dos::Path& door) {
  Journal journal;
  JournalStatus status = ReadJournal(door, journal);
  // Unreadable goes to FailOnFile and unknown is reported; only kFound goes on to describe what
  // the stopped run left pending.
  if (status.code == JournalStatus::kUnreadable)
    FailOnFile("Cannot read", JournalPath(door).CStr(), status.dos_error);
  if (status.code == JournalStatus::kUnknown) Report(Finding::kJournalUnknown, kJournalFile);
  if (status.code != JournalStatus::kFound) return;
  ShortString<255> what;
  DescribeJournal(journal, what);
  MakePrintable(what);
  Report(Finding::kJournalPending, kJournalFile, what.CStr());
}

// Temporary files are named as the next run's clearing finds them, by the
// same rule: a name that only looks like one is not the tools' and stays.
void CheckTemporariesIn(const char* directory) {
  bool found = false;
  int error = dos::FindLeftovers(directory, found);
  // An error that means absence, such as a missing directory, counts as nothing found.
  if (error != dos::kOk && !dos::MeansAbsent(error)) FailOnFile("Cannot look in", directory, error);
  if (found) Report(Finding::kTemporaries, {.file = kTemporaryPattern, .detail = directory});
  FileName name;
  name.Append(directory);
  JoinPath(name, kKeptAsidePattern);
  if (FileExists(name)) Report(Finding::kKeptAside, {.file = kKeptAsidePattern, .detail = directory});
}

// In the door's directory, the category directory, and CATEGORY below the
// door, which the setup makes before TOLVANE.CFG names it: each once.
void CheckTemporaries(const dos::Path& door, const CategoryPlace& place) {
  // Beside the door: the door, then CATEGORY. Place is CATEGORY: the door, then the place.
  // Elsewhere: the door, the place, then CATEGORY. Unknown: the door, then CATEGORY.
  FileName own(door);
  JoinPath(own, "CATEGORY");
  CheckTemporariesIn(door.CStr());
  bool elsewhere = place.known && !SameDirectory(place.directory.CStr(), door.CStr());
  if (elsewhere) CheckTemporariesIn(place.directory.CStr());
  if (!(elsewhere && SameDirectory(place.directory.CStr(), own.CStr()))) CheckTemporariesIn(own.CStr());
}

void ListPlayerFiles() {
  ShortString<255> text;
  // Builds one line such as "TLSCORE.DAT 1024 bytes, TOLVANE.USR none, TOLVANE.TIM none".
  for (const char* name : kPlayerFiles) {
    if (!text.Empty()) text.Append(", ");
    text.Append(name);
    uint32_t size = 0;
    FileName file;
    file.Append(name);
    // A file that does not exist takes kFileNotFound, so it is written as "none".
    int error = FileExists(file) ? SizeOfFile(name, size) : dos::kFileNotFound;
    if (dos::MeansAbsent(error)) {
      text.Append(" none");
    } else if (error != dos::kOk) {
      text.Append(" cannot be read (");
      text.Append(dos::ErrorText(error));
      text.Append(")");
    } else {
      text.Append(' ');
      text.AppendNumber(static_cast<long>(size));
      text.Append(" bytes");
    }
  }
  Report(Finding::kPlayerFiles, "", text.CStr());
}

}  // namespace

// Returns 1 when the door is busy or any problem was counted, and 0 otherwise, even with warnings.
int CheckDoor() {
  // Counts are reset first, so the summary judges this run alone.
  ResetCounts();
  dos::Path door;
  if (dos::GetCurrentDirectory(door) != dos::kOk) FailAndHalt("Cannot read the current directory.");
  dos::Handle lock = -1;
  // If the lock cannot be taken, the run stops before any check.
  if (!LockDoor(door.CStr(), lock)) {
    dos::Path advice;
    dos::LockAdvice(door.CStr(), advice);
    Said said;
    said.file = door.CStr();
    said.more = advice.CStr();
    Report(Finding::kBusy, said);
    return 1;
  }
  CheckWhere(door);
  CheckJournal(door);
  CheckControlFile();
  CategoryPlace place = CheckSettingsFile(door);
  // With no place settled, the category directory is not checked at all.
  if (place.known) CheckCategoryDirectoryOf(door, place);
  else Report(Finding::kCategoryUnknown, kSettingsFile);
  CheckTemporaries(door, place);
  ListPlayerFiles();
  // The lock is let go before the summary.
  UnlockDoor(lock);
  ReportCounts counts = CountsSoFar();
  // The summary gives the totals of problems and warnings; going by the tests, its own finding is
  // not added to them.
  if (counts.problems > 0) Report(Finding::kNotWhole, {.a = counts.problems, .b = counts.warnings});
  else if (counts.warnings > 0) Report(Finding::kWholeWithWarnings, {.a = counts.warnings});
  else Report(Finding::kWhole);
  return counts.problems > 0 ? 1 : 0;
}
