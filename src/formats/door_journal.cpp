// TOLVANE.JNL: written, read, made again and erased.
//
// The journal is a text file of CR LF lines, so that a sysop can read it:
//   a first line saying what the file is for;
//   ADDITION, the directory, the catalogue's length before, the name, the
//   new word total; or
//   REPLACEMENT, the directory, then a temporary file and its target on
//   two lines each.
#include "formats/door_journal.h"

#include "formats/text_lines.h"
#include "toolkit/files.h"

namespace {

constexpr const char kHeading[] =
    "Tolvane tools: a change of two files under way. The next run of tl-utils or tl-convert "
    "finishes it.";
constexpr const char kAddition[] = "ADDITION";
constexpr const char kReplacement[] = "REPLACEMENT";
constexpr long kLargestCatalogue = kMaxCatalogueRecords * kCatalogueRecordSize + kCatalogueRecordSize - 1;

FileName JournalName(const dos::Path& door) { return JournalPath(door); }

// A name a journal may hold: one to twelve characters, no control character.
bool PlainField(const ShortString<255>& text) {
  if (text.length < 1 || text.length > 12) return false;
  for (int i = 0; i < text.length; ++i)
    if (static_cast<uint8_t>(text.text[i]) < ' ') return false;
  return true;
}

ShortString<255> ReadLine(TextReader& reader) {
  ShortString<255> line;
  ReadTextField(reader, line);
  SkipLine(reader);
  return line;
}

bool ReadAddition(TextReader& reader, Journal& journal) {
  long size = 0;
  if (!ReadLongField(reader, 0, kLargestCatalogue, size)) return false;
  SkipLine(reader);
  ShortString<255> name = ReadLine(reader);
  if (!PlainField(name) || !journal.record.Assign(name)) return false;
  journal.catalogue_size = static_cast<uint32_t>(size);
  return ReadNumberField(reader, journal.total);
}

bool ReadReplacement(TextReader& reader, Journal& journal) {
  journal.files = 0;
  while (journal.files < Journal::kMaxFiles) {
    ShortString<255> temporary = ReadLine(reader), target = ReadLine(reader);
    if (temporary.Empty() && target.Empty()) break;
    if (!PlainField(temporary) || !PlainField(target)) return false;
    if (!journal.temporary[journal.files].Assign(temporary) || !journal.target[journal.files].Assign(target))
      return false;
    ++journal.files;
  }
  return journal.files > 0;
}

// Writes the record at its place behind the catalogue's whole records as
// the journal found them, creating the catalogue if it was none.
Redo PutRecord(const Journal& journal) {
  Redo redo;
  redo.file = kCatalogueFile;
  uint32_t at = journal.catalogue_size / kCatalogueRecordSize * kCatalogueRecordSize;
  bool exists = false;
  redo.dos_error = LookFor(kCatalogueFile, exists);
  if (redo.dos_error != dos::kOk) {
    redo.code = Redo::kFailed;
    return redo;
  }
  dos::Handle handle = -1;
  uint32_t size = 0;
  if (exists) {
    redo.dos_error = dos::Open(kCatalogueFile, dos::Access::kReadWrite, handle);
    if (redo.dos_error == dos::kOk) redo.dos_error = dos::FileSize(handle, size);
  } else if (journal.catalogue_size == 0) {
    redo.dos_error = dos::CreateNew(kCatalogueFile, handle);
  } else {
    redo.code = Redo::kCatalogueChanged;
    return redo;
  }
  // Only the record itself may have been written since: more or less than
  // that is another change, which is left alone.
  if (redo.dos_error == dos::kOk && (size < journal.catalogue_size || size > at + kCatalogueRecordSize)) {
    dos::Close(handle);
    redo.code = Redo::kCatalogueChanged;
    return redo;
  }
  uint8_t bytes[kCatalogueRecordSize] = {};
  bytes[0] = journal.record.length;
  for (int i = 0; i < journal.record.length; ++i) bytes[1 + i] = static_cast<uint8_t>(journal.record.text[i]);
  uint16_t moved = 0;
  if (redo.dos_error == dos::kOk) redo.dos_error = dos::Seek(handle, at);
  if (redo.dos_error == dos::kOk) redo.dos_error = dos::Write(handle, bytes, kCatalogueRecordSize, moved);
  if (redo.dos_error == dos::kOk && moved != kCatalogueRecordSize) redo.dos_error = dos::LastError();
  if (redo.dos_error == dos::kOk) redo.dos_error = dos::Commit(handle);
  if (handle >= 0) {
    int closed = dos::Close(handle);
    if (redo.dos_error == dos::kOk) redo.dos_error = closed;
  }
  if (redo.dos_error != dos::kOk) redo.code = Redo::kFailed;
  return redo;
}

Redo RedoAddition(const Journal& journal) {
  Redo redo = PutRecord(journal);
  if (redo.code != Redo::kDone) return redo;
  redo.file = kWordTotalFile;
  redo.dos_error = WriteWordTotal(journal.total);
  if (redo.dos_error != dos::kOk) redo.code = Redo::kFailed;
  return redo;
}

// A temporary file that is gone has taken its target's place already.
Redo RedoReplacement(const Journal& journal) {
  Redo redo;
  for (int i = 0; i < journal.files && redo.code == Redo::kDone; ++i) {
    bool exists = false;
    redo.file = journal.target[i];
    redo.dos_error = LookFor(journal.temporary[i].CStr(), exists);
    if (redo.dos_error == dos::kOk && exists)
      redo.dos_error = dos::ReplaceFile(journal.temporary[i].CStr(), journal.target[i].CStr());
    if (redo.dos_error != dos::kOk) redo.code = Redo::kFailed;
  }
  if (redo.code == Redo::kDone) redo.dos_error = dos::CommitDirectory("");
  if (redo.dos_error != dos::kOk) redo.code = Redo::kFailed;
  return redo;
}

}  // namespace

ShortString<12> TemporaryOwnName(const dos::Path& full) {
  int start = full.length;
  while (start > 0 && full.text[start - 1] != '\\' && full.text[start - 1] != ':') --start;
  // A temporary file's name is a DOS name: it fits.
  ShortString<12> name;
  name.AssignCut(full.text + start, full.length - start);
  return name;
}

ShortString<255> JournalPath(const dos::Path& door) {
  ShortString<255> name = door;
  if (!name.Empty()) JoinPath(name, kJournalFile);
  else name = kJournalFile;
  return name;
}

int WriteJournal(const dos::Path& door, const Journal& journal) {
  WholeFile file;
  BeginWholeFile(file, JournalName(door));
  WriteTextLine(file, kHeading);
  WriteTextLine(file, journal.kind == Journal::kAddition ? kAddition : kReplacement);
  WriteTextLine(file, journal.directory.text, journal.directory.length);
  if (journal.kind == Journal::kAddition) {
    WriteNumberLine(file, static_cast<long>(journal.catalogue_size));
    WriteTextLine(file, journal.record.text, journal.record.length);
    WriteNumberLine(file, journal.total);
  } else {
    for (int i = 0; i < journal.files; ++i) {
      WriteTextLine(file, journal.temporary[i].text, journal.temporary[i].length);
      WriteTextLine(file, journal.target[i].text, journal.target[i].length);
    }
  }
  int error = CompleteWholeFile(file);
  // In place but not known to be on the disk: no change may rest on it.
  if (error != dos::kOk) dos::Erase(file.name.CStr());
  return error;
}

// The erasure need not reach the disk at once: a journal that comes back
// after a power cut names a change already made, and making it again
// changes nothing.
int EraseJournal(const dos::Path& door) {
  int error = dos::Erase(JournalName(door).CStr());
  return dos::MeansAbsent(error) ? dos::kOk : error;
}

JournalStatus ReadJournal(const dos::Path& door, Journal& journal) {
  FileName name = JournalName(door);
  JournalStatus status;
  bool exists = false;
  status.dos_error = LookFor(name.CStr(), exists);
  if (status.dos_error != dos::kOk) status.code = JournalStatus::kUnreadable;
  if (status.dos_error != dos::kOk || !exists) return status;
  TextReader reader;
  status.dos_error = OpenText(reader, name.CStr());
  if (status.dos_error != dos::kOk) {
    status.code = JournalStatus::kUnreadable;
    return status;
  }
  journal = Journal{};
  SkipLine(reader);
  ShortString<255> kind = ReadLine(reader);
  journal.directory = ReadLine(reader);
  bool known = journal.directory.length >= 3 && journal.directory.text[1] == ':';
  if (kind == kAddition) {
    journal.kind = Journal::kAddition;
    known = known && ReadAddition(reader, journal);
  } else if (kind == kReplacement) {
    journal.kind = Journal::kReplacement;
    known = known && ReadReplacement(reader, journal);
  } else {
    known = false;
  }
  status.dos_error = reader.error;
  CloseText(reader);
  if (status.dos_error != dos::kOk) status.code = JournalStatus::kUnreadable;
  else status.code = known ? JournalStatus::kFound : JournalStatus::kUnknown;
  return status;
}

Redo RedoJournal(const Journal& journal) {
  Redo redo;
  dos::Path back;
  redo.dos_error = dos::GetCurrentDirectory(back);
  if (redo.dos_error == dos::kOk) redo.dos_error = dos::ChangeDirectory(journal.directory.CStr());
  if (redo.dos_error != dos::kOk) {
    redo.code = Redo::kFailed;
    return redo;
  }
  redo = journal.kind == Journal::kAddition ? RedoAddition(journal) : RedoReplacement(journal);
  int error = dos::ChangeDirectory(back.CStr());
  if (error != dos::kOk) FailOnFile("Cannot return to", back.CStr(), error);
  return redo;
}

void DescribeJournal(const Journal& journal, ShortString<255>& text) {
  if (journal.kind == Journal::kAddition) {
    text = "the addition of ";
    text.Append(journal.record);
    text.Append(" to the catalogue in ");
    text.Append(journal.directory);
    return;
  }
  text = "the new ";
  for (int i = 0; i < journal.files; ++i) {
    if (i > 0) text.Append(" and ");
    text.Append(journal.target[i]);
  }
  text.Append(" in ");
  text.Append(journal.directory);
}
