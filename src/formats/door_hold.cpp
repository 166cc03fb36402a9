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
  Redo redo = RedoJournal(journal);
  ShortString<255> what;
  DescribeJournal(journal, what);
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
