// The door's hold: the lock, then the journal and the leftovers.
#include "formats/door_hold.h"

#include "formats/config_files.h"
#include "formats/door_journal.h"
#include "platform/console.h"
#include "toolkit/files.h"

ShortString<255> FinishedChange;

namespace {

// The journal's name or a file of its directory, in full, for messages.
FileName InDirectory(const dos::Path& directory, const char* name) {
  FileName full = directory;
  if (full.Empty()) full.AssignCut(name);
  else JoinPath(full, name);
  return full;
}

// The category directory that TOLVANE.CFG in the door's directory names;
// empty when there is none or it cannot be read (the menu says why).
Line80 CategoryDirectoryOf(const dos::Path& door) {
  Line80 directory;
  dos::Path back;
  if (dos::GetCurrentDirectory(back) != dos::kOk) return directory;
  if (!door.Empty() && dos::ChangeDirectory(door.CStr()) != dos::kOk) return directory;
  bool exists = false;
  GameSettings settings;
  if (LookFor("TOLVANE.CFG", exists) == dos::kOk && exists && ReadSettingsFile(settings).ok())
    directory = settings.CategoryDirectory;
  int error = dos::ChangeDirectory(back.CStr());
  if (error != dos::kOk) FailOnFile("Cannot return to", back.CStr(), error);
  return directory;
}

// Whether the journal's directory is one this door changes: the door's
// own, the category directory its TOLVANE.CFG names, or its CATEGORY. A
// journal that came with a copy of another door's files names that door's
// directory, whose files this run must not touch.
bool DirectoryOfThisDoor(const dos::Path& door, const dos::Path& directory) {
  FileName here = door.Empty() ? FileName(".") : FileName(door);
  FileName below = door;
  if (below.Empty()) below = "CATEGORY";
  else JoinPath(below, "CATEGORY");
  Line80 category = CategoryDirectoryOf(door);
  const char* candidates[] = {here.CStr(), below.CStr(), category.CStr()};
  for (const char* candidate : candidates) {
    bool same = false;
    if (candidate[0] != 0 && dos::SameFile(directory.CStr(), candidate, same) == dos::kOk && same) return true;
  }
  return false;
}

void FinishInterruptedChange(const dos::Path& door) {
  Journal journal;
  JournalStatus status = ReadJournal(door, journal);
  FileName name = InDirectory(door, kJournalFile);
  if (status.code == JournalStatus::kNone) return;
  if (status.code == JournalStatus::kUnreadable) FailOnFile("Cannot read", name.CStr(), status.dos_error);
  if (status.code == JournalStatus::kUnknown) {
    ShortString<255> message(name);
    message.Append(" holds no change these tools make. If no tool is at work in this door, erase it.");
    FailAndHalt(message.CStr());
  }
  ShortString<255> what;
  DescribeJournal(journal, what);
  // A directory that cannot be looked at is named by the attempt to finish.
  uint8_t attributes = 0;
  if (dos::GetAttributes(journal.directory.CStr(), attributes) == dos::kOk &&
      !DirectoryOfThisDoor(door, journal.directory)) {
    ShortString<255> message(name);
    message.Append(" names ");
    message.Append(what);
    message.Append(", outside this door: was it copied from another door? Nothing was changed. If no "
                   "tool is at work in this door, erase it.");
    FailAndHalt(message.CStr());
  }
  Redo redo = RedoJournal(journal);
  if (redo.code == Redo::kFailed) {
    ShortString<255> action("Cannot finish ");
    action.Append(what);
    action.Append(", which a stopped run left half-done:");
    FailOnFile(action.CStr(), InDirectory(journal.directory, redo.file.CStr()).CStr(), redo.dos_error);
  }
  int error = EraseJournal(door);
  if (error != dos::kOk) FailOnFile("Cannot erase", name.CStr(), error);
  if (redo.code == Redo::kCatalogueChanged) {
    FinishedChange = "A stopped run had begun ";
    FinishedChange.Append(what);
    FinishedChange.Append(", but TOLVANE.CAT has changed since: it was left as it is. "
                          "tl-utils --check tells whether the word total agrees.");
    return;
  }
  FinishedChange = "Finished ";
  FinishedChange.Append(what);
  FinishedChange.Append(", which a stopped run left half-done.");
}

}  // namespace

bool HoldDoor(const dos::Path& door, dos::Handle& lock) {
  if (!LockDoor(door.CStr(), lock)) return false;
  FinishInterruptedChange(door);
  // Clearing is tidying: a directory that cannot be looked at is left as it is.
  // The category directory TOLVANE.CFG names, and CATEGORY below the door,
  // which the setup makes before TOLVANE.CFG names it.
  dos::ClearLeftovers(door.CStr());
  Line80 category = CategoryDirectoryOf(door);
  if (!category.Empty()) dos::ClearLeftovers(category.CStr());
  FileName made = door;
  if (made.Empty()) made = "CATEGORY";
  else JoinPath(made, "CATEGORY");
  dos::ClearLeftovers(made.CStr());
  return true;
}

void ReleaseDoor(dos::Handle lock) { UnlockDoor(lock); }
