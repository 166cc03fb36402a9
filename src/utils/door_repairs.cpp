// The recount of the word total, and the removal of a catalogue record.
#include "utils/door_repairs.h"

#include "formats/category_files.h"
#include "formats/config_files.h"
#include "formats/door_hold.h"
#include "formats/door_journal.h"
#include "formats/text_lines.h"
#include "platform/console.h"
#include "toolkit/files.h"
#include "utils/check_report.h"
#include "utils/door_files.h"

namespace {

// The door held, and its category directory entered.
struct HeldDoor {
  dos::Path door;
  dos::Path category;  // in full, as DOS names it
  dos::Handle lock;
};

FileName InCategory(const HeldDoor& held, const char* name) {
  FileName file(held.category);
  JoinPath(file, name);
  return file;
}

// The category directory TOLVANE.CFG names (the door's own for a file of
// the first release), entered; false with a report when there is none.
bool EnterCategoryDirectory(HeldDoor& held) {
  if (!FileExists("TOLVANE.CFG")) {
    Report(Finding::kNoSettings, "TOLVANE.CFG");
    return false;
  }
  GameSettings settings;
  SettingsStatus status = ReadSettingsFile(settings);
  if (!status.ok()) {
    ShortString<255> text;
    DescribeSettingsStatus(status, text);
    MakePrintable(text);
    Report(Finding::kBadSettings, "", text.CStr());
    return false;
  }
  const char* directory = settings.CategoryDirectory.Empty() ? held.door.CStr() : settings.CategoryDirectory.CStr();
  int error = dos::ChangeDirectory(directory);
  if (error != dos::kOk) {
    ShortString<80> shown;
    shown.Append(directory);
    MakePrintable(shown);
    Report(Finding::kNoCategoryDirectory, shown.CStr(), dos::ErrorText(error));
    return false;
  }
  if (dos::GetCurrentDirectory(held.category) != dos::kOk) FailAndHalt("Cannot read the current directory.");
  return true;
}

// Holds the door and enters the category directory; false with a report
// when another tool holds the door or there is no category directory.
bool HoldAndEnter(HeldDoor& held) {
  ResetCounts();
  if (dos::GetCurrentDirectory(held.door) != dos::kOk) FailAndHalt("Cannot read the current directory.");
  FinishedChange.Clear();
  if (!HoldDoor(held.door, held.lock)) {
    dos::Path advice;
    dos::LockAdvice(held.door.CStr(), advice);
    Said said;
    said.file = held.door.CStr();
    said.more = advice.CStr();
    Report(Finding::kRepairBusy, said);
    return false;
  }
  if (!FinishedChange.Empty()) Report(Finding::kFinishedChange, "", FinishedChange.CStr());
  FinishedChange.Clear();
  if (EnterCategoryDirectory(held)) return true;
  ReleaseDoor(held.lock);
  return false;
}

void LeaveAndRelease(const HeldDoor& held) {
  int error = dos::ChangeDirectory(held.door.CStr());
  if (error != dos::kOk) FailOnFile("Cannot return to", held.door.CStr(), error);
  ReleaseDoor(held.lock);
}

// The words of every catalogued file but record `skip` (-1: none), up to
// the first that cannot be counted.
struct Recount {
  bool whole = true;
  long words = 0;
  int32_t files = 0;
  CatalogueRecord failed;  // the file that could not be counted, and why
  int error = dos::kOk;
};

Recount CountCatalogued(int32_t skip) {
  Recount recount;
  if (!FileExists(kCatalogueFile)) return recount;
  CatalogueReader& reader = SharedCatalogueReader();
  if (OpenCatalogue(reader) != dos::kOk) FailOnFile("Cannot read", kCatalogueFile, reader.error);
  CatalogueRecord name;
  for (int32_t i = 0; recount.whole && NextCatalogueRecord(reader, name); ++i) {
    if (i == skip) continue;
    ++recount.files;
    CategoryCount count = CountCategoryWords(name);
    recount.words += count.words;
    if (count.error == dos::kOk && !count.too_many) continue;
    recount.whole = false;
    recount.failed = name;
    recount.error = count.error != dos::kOk ? count.error : dos::kFileTooLarge;
  }
  int error = reader.error;
  CloseCatalogue(reader);
  if (error != dos::kOk) FailOnFile("Cannot read", kCatalogueFile, error);
  return recount;
}

// The file is not there to count, or is no file: its words are unknown.
// Any other failure is a failure to read it, never taken for that.
bool WordsUnknown(const CatalogueRecord& name, int error) {
  if (dos::MeansAbsent(error) || error == dos::kNotAFile || error == dos::kAmbiguousName ||
      error == dos::kFileTooLarge)
    return true;
  uint8_t attributes = 0;
  return error == dos::kAccessDenied && dos::GetAttributes(name.CStr(), attributes) == dos::kOk &&
         (attributes & (dos::kDirectory | dos::kVolumeLabel)) != 0;
}

void FailUnlessUnknown(const CatalogueRecord& name, int error) {
  if (!WordsUnknown(name, error)) FailOnFile("Cannot read", name.CStr(), error);
}

// ---- The removal's two files ----


// The new TOLVANE.SIZ and TOLVANE.CAT, each whole in a temporary file
// before either takes its place (one WholeFile makes both in turn), and the
// old TOLVANE.SIZ kept aside to put back should the catalogue fail to take
// its place.
struct Removal {
  bool with_total;
  bool had_total;
  dos::Path new_total;   // empty when there is none (left)
  dos::Path kept_total;  // empty when there is none (left)
};

void EraseTemporary(dos::Path& temporary) {
  if (!temporary.Empty()) dos::Erase(temporary.CStr());
  temporary.Clear();
}

[[noreturn]] void FailRemoval(Removal& removal, WholeFile& file, const char* action, const char* name,
                              int error) {
  DiscardWholeFile(file);
  EraseTemporary(removal.new_total);
  EraseTemporary(removal.kept_total);
  FailOnFile(action, name, error);
}

void PrepareRemoval(Removal& removal, WholeFile& file, int32_t index, int16_t total) {
  if (removal.with_total) {
    int error = LookFor(kWordTotalFile, removal.had_total);
    if (error == dos::kOk && removal.had_total) error = CopyToTemporary(kWordTotalFile, "", removal.kept_total);
    if (error != dos::kOk) FailOnFile("Cannot keep a copy of", kWordTotalFile, error);
    BeginWholeFile(file, kWordTotalFile);
    WriteNumberLine(file, total);
    CommitWholeFile(file);
    if (file.error != dos::kOk) FailRemoval(removal, file, "Cannot write", kWordTotalFile, file.error);
    removal.new_total = file.temporary;
    file.temporary.Clear();
  }
  BeginWholeFile(file, kCatalogueFile);
  int read = file.error == dos::kOk ? CopyCatalogueWithout(file, index) : dos::kOk;
  CommitWholeFile(file);
  if (read != dos::kOk) FailRemoval(removal, file, "Cannot read", kCatalogueFile, read);
  if (file.error != dos::kOk) FailRemoval(removal, file, "Cannot write", kCatalogueFile, file.error);
}

// Puts the old TOLVANE.SIZ back after the new one took its place.
int RestoreTotal(Removal& removal) {
  int error = removal.had_total ? dos::ReplaceFile(removal.kept_total.CStr(), kWordTotalFile)
                                : dos::Erase(kWordTotalFile);
  if (error == dos::kOk) removal.kept_total.Clear();
  return error != dos::kOk ? error : dos::CommitDirectory("");
}

// Both files are whole on the disk: the journal names them, and then they
// take the old files' places, the total first. A failure puts the old
// total back; where even that fails, the journal stays, and the next run
// that holds the door finishes the removal.
void MakeRemoval(const HeldDoor& held, Removal& removal, WholeFile& file) {
  Journal journal;
  journal.kind = Journal::kReplacement;
  journal.directory = held.category;
  if (removal.with_total) {
    journal.temporary[journal.files] = TemporaryOwnName(removal.new_total);
    journal.target[journal.files++] = kWordTotalFile;
  }
  journal.temporary[journal.files] = TemporaryOwnName(file.temporary);
  journal.target[journal.files++] = kCatalogueFile;
  int error = WriteJournal(held.door, journal);
  if (error != dos::kOk) FailRemoval(removal, file, "Cannot write", JournalPath(held.door).CStr(), error);
  const char* failed = kWordTotalFile;
  if (removal.with_total) error = dos::ReplaceFile(removal.new_total.CStr(), kWordTotalFile);
  if (error == dos::kOk) {
    removal.new_total.Clear();
    failed = kCatalogueFile;
    ReplaceWholeFile(file);
    error = file.error;
  }
  if (error != dos::kOk) {
    bool undone = failed == kWordTotalFile || !removal.with_total || RestoreTotal(removal) == dos::kOk;
    if (!undone) FailOnFile("Cannot write", failed, error);
    EraseJournal(held.door);
    FailRemoval(removal, file, "Cannot write", failed, error);
  }
  // Both are in place: what follows only tidies up.
  EraseTemporary(removal.kept_total);
  error = dos::CommitDirectory("");
  if (error == dos::kOk) error = EraseJournal(held.door);
  if (error != dos::kOk) FailOnFile("Cannot make sure of", kCatalogueFile, error);
}

// The record's number in the catalogue: the name upper-cased, as A stores
// it, else as typed; -1 when neither is there.
int32_t FindRecord(const ShortString<255>& typed, CatalogueRecord& name) {
  if (!name.Assign(typed) || typed.Empty() || !FileExists(kCatalogueFile)) return -1;
  name.UpperCase();
  int32_t found = ScanCatalogue(name).found;
  if (found >= 0 || name == typed) return found;
  name = CatalogueRecord{};
  if (!name.Assign(typed)) return -1;
  return ScanCatalogue(name).found;
}

}  // namespace

int RecountDoor() {
  HeldDoor held;
  if (!HoldAndEnter(held)) return 1;
  bool existed = FileExists(kWordTotalFile);
  WordTotalStatus old = ReadWordTotal();
  Recount recount = CountCatalogued(-1);
  FileName total_file = InCategory(held, kWordTotalFile);
  int code = 1;
  if (!recount.whole) {
    CatalogueRecord shown = recount.failed;
    MakePrintable(shown);
    FileName file = InCategory(held, shown.CStr());
    Report(Finding::kRecountCannotCount,
           {.file = file.CStr(), .detail = shown.CStr(), .more = dos::ErrorText(recount.error)});
  } else if (recount.words > 32767) {
    Report(Finding::kRecountTooLarge, {.a = recount.words});
  } else {
    int error = WriteWordTotal(static_cast<int16_t>(recount.words));
    if (error != dos::kOk) FailOnFile("Cannot write", kWordTotalFile, error);
    ShortString<40> was;
    if (!existed) was = "missing (0)";
    else if (!old.valid) was = "no number";
    else was.AppendNumber(old.total);
    Report(Finding::kRecounted, {.file = total_file.CStr(), .detail = was.CStr(), .a = recount.words, .b = recount.files});
    code = 0;
  }
  LeaveAndRelease(held);
  return code;
}

int RemoveFromCatalogue(const char* typed_name) {
  ShortString<255> typed;
  typed.Append(typed_name);
  HeldDoor held;
  if (!HoldAndEnter(held)) return 1;
  FileName catalogue = InCategory(held, kCatalogueFile);
  CatalogueRecord name;
  int32_t index = FindRecord(typed, name);
  if (index < 0) {
    typed.UpperCase();
    MakePrintable(typed);
    Report(Finding::kNotCatalogued, catalogue.CStr(), typed.CStr());
    LeaveAndRelease(held);
    return 1;
  }
  // Its words come off the total; where that cannot be known, the total is
  // the sum of the others, or stays as it was when that cannot be known
  // either.
  bool had_total = FileExists(kWordTotalFile);
  WordTotalStatus old = ReadWordTotal();
  CategoryCount count = CountCategoryWords(name);
  Finding finding = Finding::kRemoved;
  ShortString<255> why;
  Removal removal{};
  removal.with_total = true;
  long total = static_cast<long>(old.total) - count.words;
  if (count.error != dos::kOk || count.too_many) {
    FailUnlessUnknown(name, count.error != dos::kOk ? count.error : dos::kFileTooLarge);
    why = "Its words cannot be counted (";
    why.Append(dos::ErrorText(count.error != dos::kOk ? count.error : dos::kFileTooLarge));
    why.Append(")");
  } else if (!had_total) {
    why = "TOLVANE.SIZ was missing";
  } else if (!old.valid) {
    why = "TOLVANE.SIZ held no valid word total";
  } else if (total < 0) {
    why = "TOLVANE.SIZ held fewer words than the file has";
  }
  if (!why.Empty()) {
    Recount others = CountCatalogued(index);
    if (!others.whole) FailUnlessUnknown(others.failed, others.error);
    finding = Finding::kRemovedRecounted;
    total = others.words;
    if (!others.whole || others.words > 32767) {
      finding = Finding::kRemovedTotalKept;
      removal.with_total = false;
    }
  }
  WholeFile file;
  PrepareRemoval(removal, file, index, static_cast<int16_t>(total));
  MakeRemoval(held, removal, file);
  CatalogueRecord shown = name;
  MakePrintable(shown);
  Report(finding, {.file = catalogue.CStr(), .detail = shown.CStr(), .more = why.CStr(), .a = count.words, .b = total});
  LeaveAndRelease(held);
  return 0;
}
