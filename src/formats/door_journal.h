// A change of two door files is written down before it is made: TOLVANE.JNL
// in the door's directory names it, so that the next run that holds the
// door makes it again should a kill or a power cut stop this run halfway.
// Every step of a change may be made twice and leaves the same files, so
// the journal's change is made again whole, from its first step.
#ifndef TOLVANE_FORMATS_DOOR_JOURNAL_H_
#define TOLVANE_FORMATS_DOOR_JOURNAL_H_

#include <cstdint>

#include "formats/category_files.h"
#include "platform/dos.h"
#include "platform/short_string.h"

constexpr const char kJournalFile[] = "TOLVANE.JNL";

struct Journal {
  enum Kind : uint8_t { kAddition, kReplacement };
  Kind kind = kAddition;
  // Where the files that change lie, in full: "C:\DOOR\CATEGORY".
  dos::Path directory;
  // An addition: the record goes behind the whole records of TOLVANE.CAT as
  // it stood (catalogue_size bytes; 0 when there was none), and TOLVANE.SIZ
  // becomes total.
  uint32_t catalogue_size = 0;
  CatalogueRecord record;
  int16_t total = 0;
  // A replacement: each temporary file of the directory, already whole on
  // the disk, takes the place of its target.
  static constexpr int kMaxFiles = 2;
  int files = 0;
  ShortString<12> temporary[kMaxFiles];
  ShortString<12> target[kMaxFiles];
};

// door: the door's directory, "" for the current one. Each gives the DOS
// error code.
// Writes the journal whole and on the disk, before the change begins; a
// journal that failed to reach the disk is taken away again.
int WriteJournal(const dos::Path& door, const Journal& journal);
// Takes it away once the change is made (or taken back).
int EraseJournal(const dos::Path& door);

struct JournalStatus {
  enum Code : uint8_t { kNone, kFound, kUnreadable, kUnknown } code = kNone;
  int dos_error = dos::kOk;  // why it could not be read
};
// Reads the journal, if there is one. kUnknown: it holds no change these
// tools write.
JournalStatus ReadJournal(const dos::Path& door, Journal& journal);

// The outcome of making a journal's change again.
struct Redo {
  enum Code : uint8_t { kDone, kFailed, kCatalogueChanged } code = kDone;
  int dos_error = dos::kOk;
  ShortString<12> file;  // the file that failed
};
// Makes the change again, step by step, in the journal's directory; the
// current directory is the same afterwards. kCatalogueChanged: TOLVANE.CAT
// no longer stands as the journal found it, and nothing was changed.
Redo RedoJournal(const Journal& journal);

// The own name of a temporary file of the directory (the last component of
// its full name), as a replacement names it.
ShortString<12> TemporaryOwnName(const dos::Path& full);

// The journal's name in the door's directory, for messages.
ShortString<255> JournalPath(const dos::Path& door);

// One line for the sysop on what the change was: "the addition of WORDS.TL
// to the catalogue in C:\DOOR\CATEGORY", "the new TOLVANE.CTL and
// TOLVANE.CFG in C:\DOOR".
void DescribeJournal(const Journal& journal, ShortString<255>& text);

#endif  // TOLVANE_FORMATS_DOOR_JOURNAL_H_
