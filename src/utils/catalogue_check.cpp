// The category directory under the door check. Nothing here writes.
#include "utils/catalogue_check.h"

#include "formats/category_files.h"
#include "formats/text_lines.h"
#include "platform/console.h"
#include "platform/dos_names.h"
#include "toolkit/files.h"
#include "utils/check_report.h"
#include "utils/door_files.h"

namespace {

// Past this many findings on the records, the rest are counted, not shown:
// a file that is no catalogue at all would fill the screen.
constexpr int kMostRecordFindings = 10;

// The steps that rewrite the catalogue and the word total.
constexpr char kRewriters[] = "an addition (A), --recount or --remove";

struct Sum {
  long words = 0;
  bool known = true;  // every catalogued file could be counted
};

struct Records {
  const char* shown;
  FileName catalogue;  // TOLVANE.CAT as the report names it
  // The category directory's own path has no namesake: a file's namesake
  // is then the file's own (the path's is reported with the path).
  bool unique_directory = true;
  int findings = 0;
};

void RecordFinding(Records& records, Finding finding, const Said& said) {
  if (++records.findings <= kMostRecordFindings) Report(finding, said);
  else CountOnly(finding);
}

FileName Shown(const char* shown, const char* name) {
  FileName file;
  file.Append(shown);
  file.Append(name);
  return file;
}

// Why a catalogued file could not be counted.
void ReportUncounted(Records& records, const CatalogueRecord& name, int error) {
  FileName file = Shown(records.shown, name.CStr());
  Said said{.file = file.CStr(), .detail = name.CStr(), .more = dos::ErrorText(error)};
  uint8_t attributes = 0;
  if (dos::MeansAbsent(error)) {
    RecordFinding(records, Finding::kFileMissing, said);
  } else if (error == dos::kAmbiguousName) {
    RecordFinding(records, Finding::kFileNamesake, said);
  } else if (error == dos::kNotAFile ||
             (dos::GetAttributes(name.CStr(), attributes) == dos::kOk &&
              (attributes & (dos::kDirectory | dos::kVolumeLabel)) != 0)) {
    RecordFinding(records, Finding::kFileNotPlain, said);
  } else {
    RecordFinding(records, Finding::kFileUnreadable, said);
  }
}

// One record: its name, then the file it names, counted as the door counts
// it. A name the door cannot open is counted all the same when it opens
// here, for the total was made so.
void CheckRecord(Records& records, int32_t number, uint8_t length_byte, const CatalogueRecord& name,
                 Sum& sum) {
  CatalogueRecord shown = name;
  MakePrintable(shown);
  Said said{.file = records.catalogue.CStr(), .detail = shown.CStr(), .a = number + 1, .b = length_byte};
  if (length_byte > 12) {
    RecordFinding(records, Finding::kRecordLength, said);
    sum.known = false;
    return;
  }
  char bad = 0;
  dos::NameFault fault = dos::CheckDosName(name.text, name.length, bad);
  bool plain = fault == dos::NameFault::kNone || fault == dos::NameFault::kLowerCase;
  if (fault == dos::NameFault::kLowerCase) {
    RecordFinding(records, Finding::kRecordLowerCase, said);
  } else if (!plain) {
    said.more = dos::NameFaultText(fault);
    RecordFinding(records, Finding::kRecordName, said);
  }
  CategoryCount count;
  if (fault != dos::NameFault::kEmpty) count = CountCategoryWords(name);
  else count.error = dos::kFileNotFound;
  if (count.error != dos::kOk || count.too_many) sum.known = false;
  if (count.error != dos::kOk) {
    if (plain) ReportUncounted(records, name, count.error);
    return;
  }
  sum.words += count.words;
  if (!plain) return;
  FileName file = Shown(records.shown, shown.CStr());
  Said about{.file = file.CStr(), .detail = shown.CStr()};
  int unique = records.unique_directory ? dos::NameIsUnique(name.CStr()) : dos::kOk;
  if (unique != dos::kOk) {
    about.more = dos::ErrorText(unique);
    RecordFinding(records, Finding::kFileNamesake, about);
  }
  if (count.too_many) {
    RecordFinding(records, Finding::kFileTooLarge, about);
  } else if (count.Remainder() != 0) {
    about.a = static_cast<long>(count.size);
    about.b = static_cast<long>(count.Remainder());
    about.c = count.words;
    RecordFinding(records, Finding::kFileRemainder, about);
  }
}

// ---- Names catalogued twice ----
//
// Without room for every name, the catalogue is read once for each range
// of name hashes whose distinct names fit a small table: a range shrinks
// whenever the table fills, and the next pass takes the hashes above it.
// Names are compared in upper case, as DOS opens them.

constexpr int kTableSize = 64;

struct Seen {
  uint32_t hash;
  int16_t times;
  CatalogueRecord name;
};

uint32_t HashOf(const CatalogueRecord& name) {
  uint32_t hash = 2166136261u;
  for (int i = 0; i < name.length; ++i) hash = (hash ^ static_cast<uint8_t>(name.text[i])) * 16777619u;
  return hash;
}

// One pass over the hashes from `low` on; false when a table's worth of
// distinct names share one hash and the check cannot go on.
bool NamesTwicePass(Records& records, uint32_t low, uint32_t& high) {
  Seen table[kTableSize];
  int used = 0;
  CatalogueReader& reader = SharedCatalogueReader();
  if (OpenCatalogue(reader) != dos::kOk) FailOnFile("Cannot read", kCatalogueFile, reader.error);
  high = 0xFFFFFFFFu;
  bool whole = true;
  CatalogueRecord name;
  while (whole && NextCatalogueRecord(reader, name)) {
    name.UpperCase();
    uint32_t hash = HashOf(name);
    if (name.Empty() || hash < low || hash > high) continue;
    int at = 0;
    while (at < used && !(table[at].hash == hash && table[at].name == name)) ++at;
    if (at < used) {
      if (table[at].times < 32767) ++table[at].times;
      continue;
    }
    if (used == kTableSize) {
      uint32_t top = hash;
      for (int i = 0; i < used; ++i) top = table[i].hash > top ? table[i].hash : top;
      whole = top != low;
      high = top - 1;
      int kept = 0;
      for (int i = 0; i < used; ++i)
        if (table[i].hash <= high) table[kept++] = table[i];
      used = kept;
      if (hash > high) continue;
    }
    table[used++] = {hash, 1, name};
  }
  int error = reader.error;
  CloseCatalogue(reader);
  if (error != dos::kOk) FailOnFile("Cannot read", kCatalogueFile, error);
  for (int i = 0; whole && i < used; ++i) {
    if (table[i].times < 2) continue;
    MakePrintable(table[i].name);
    Said said{.file = records.catalogue.CStr(), .detail = table[i].name.CStr(), .a = table[i].times};
    RecordFinding(records, Finding::kRecordTwice, said);
  }
  return whole;
}

void CheckNamesTwice(Records& records) {
  uint32_t low = 0, high = 0;
  for (;;) {
    if (!NamesTwicePass(records, low, high)) {
      Report(Finding::kTwiceUnchecked, records.catalogue.CStr());
      return;
    }
    if (high == 0xFFFFFFFFu) return;
    low = high + 1;
  }
}

// ---- The word total ----

void CheckWordTotal(const char* shown, bool catalogue, const Sum& sum) {
  FileName file = Shown(shown, kWordTotalFile);
  Said said{.file = file.CStr()};
  if (!FileExists(kWordTotalFile)) {
    if (catalogue) Report(Finding::kTotalMissing, said);
    return;
  }
  uint32_t size = 0;
  int error = SizeOfFile(kWordTotalFile, size);
  if (error != dos::kOk) {
    said.detail = WhyUnreadable(kWordTotalFile, error);
    Report(Finding::kTotalUnreadable, said);
    return;
  }
  WarnIfReadOnly(kWordTotalFile, file.CStr(), kRewriters);
  WordTotalStatus total = ReadWordTotal();
  if (!total.valid) {
    Report(Finding::kTotalInvalid, said);
    return;
  }
  said.a = total.total;
  said.b = sum.words;
  if (!sum.known) Report(Finding::kTotalUnchecked, said);
  else if (sum.words > 32767) Report(Finding::kTotalOverflow, {.file = file.CStr(), .a = sum.words});
  else if (sum.words != total.total) Report(Finding::kTotalDiffers, said);
  else Report(Finding::kTotalWhole, said);
  ShortString<12> canonical;
  canonical.AppendNumber(total.total);
  canonical.Append("\r\n");
  if (!FileHolds(kWordTotalFile, canonical.text, canonical.length)) Report(Finding::kTotalForm, said);
}

}  // namespace

void CheckCatalogue(const char* shown) {
  FileName archive = Shown(shown, "TLCAT.ARJ");
  if (!FileExists("TLCAT.ARJ")) Report(Finding::kArchiveMissing, archive.CStr());
  Records records{shown, Shown(shown, kCatalogueFile)};
  dos::Path here;
  if (dos::GetCurrentDirectory(here) != dos::kOk) FailAndHalt("Cannot read the current directory.");
  records.unique_directory = dos::NameIsUnique(here.CStr()) == dos::kOk;
  Sum sum;
  bool catalogue = FileExists(kCatalogueFile);
  if (!catalogue) {
    Report(Finding::kCatalogueMissing, records.catalogue.CStr());
  } else {
    uint32_t size = 0;
    int error = SizeOfFile(kCatalogueFile, size);
    CatalogueReader& reader = SharedCatalogueReader();
    if (error == dos::kOk) error = OpenCatalogue(reader);
    if (error != dos::kOk) {
      Report(Finding::kCatalogueUnreadable, records.catalogue.CStr(), WhyUnreadable(kCatalogueFile, error));
      sum.known = false;
    } else {
      WarnIfReadOnly(kCatalogueFile, records.catalogue.CStr(), kRewriters);
      // The files' checks open no catalogue: the reader stays with the records.
      CatalogueRecord name;
      int32_t count = reader.records;
      for (int32_t number = 0; NextCatalogueRecord(reader, name); ++number)
        CheckRecord(records, number, LastRecordLength(reader), name, sum);
      error = reader.error;
      CloseCatalogue(reader);
      if (error != dos::kOk) FailOnFile("Cannot read", kCatalogueFile, error);
      CheckNamesTwice(records);
      if (records.findings > kMostRecordFindings)
        Report(Finding::kMoreRecordFindings,
               {.file = records.catalogue.CStr(), .a = records.findings - kMostRecordFindings});
      if (size % kCatalogueRecordSize != 0)
        Report(Finding::kCatalogueRemainder,
               {.file = records.catalogue.CStr(), .a = static_cast<long>(size % kCatalogueRecordSize)});
      Report(Finding::kCatalogueWhole, {.file = records.catalogue.CStr(), .a = count});
    }
  }
  CheckWordTotal(shown, catalogue, sum);
}
