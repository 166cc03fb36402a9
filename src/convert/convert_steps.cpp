// The conversion's steps on the disk: finding the originals, the checks made
// before anything changes, the copies and their read-back, the erasing.
#include "convert/convert_steps.h"

#include "convert/copy_compare.h"
#include "platform/console.h"
#include "toolkit/files.h"

namespace {

using Stage = Original::Stage;

// A refused original leaves the stages that later steps look for (kBeside and kMoved), so no later
// step copies or erases it; problem and error are kept for the screen.
void Refuse(Original& original, Problem problem, int error) {
  original.stage = Stage::kRefused;
  original.problem = problem;
  original.error = error;
}

// The original's name beside the door, and in the category directory.
FileName InDoor(const Conversion& c, int original) {
  FileName name = c.source;
  JoinPath(name, FirstReleaseFile(original).CStr());
  return name;
}

FileName InCategory(const Conversion& c, int original) {
  FileName name = c.target;
  JoinPath(name, FirstReleaseFile(original).CStr());
  return name;
}

// Any CopyResult not named here, a copy cut short included, is reported as kCopyShort.
Problem ProblemOf(CopyResult result) {
  switch (result) {
    case CopyNoSource: return Problem::kCannotOpen;
    case CopyNoTarget: return Problem::kCannotCreate;
    case CopySameName: return Problem::kIsItself;
    default: return Problem::kCopyShort;
  }
}

// Why an original cannot be moved, by how the file of its name in the
// category directory compares; `other` when the two differ.
Problem ProblemOf(Match match, Problem other) {
  if (match == Match::kCopyUnreadable) return Problem::kCopyUnreadable;
  if (match == Match::kOriginalUnreadable) return Problem::kOriginalUnreadable;
  return other;
}

}  // namespace

// The category path is the door's path with CATEGORY joined on, e.g. a door in C:\BBS\TOLVANE
// gives C:\BBS\TOLVANE\CATEGORY.
DoorPaths ReadDoorPaths() {
  DoorPaths paths;
  int error = dos::GetCurrentDirectory(paths.door);
  if (error != dos::kOk) {
    ShortString<255> message("Cannot read the current directory: ");
    message.Append(dos::ErrorText(error));
    message.Append(".");
    FailAndHalt(message.CStr());
  }
  paths.category = paths.door;
  JoinPath(paths.category, "CATEGORY");
  return paths;
}

// The lengths must agree before any letter is looked at, so "c:\bbs\tolvane\category" names
// C:\BBS\TOLVANE\CATEGORY but the same path with a trailing backslash does not.
bool NamesDirectory(const ShortString<80>& named, const dos::Path& directory) {
  if (named.length != directory.length) return false;
  for (int i = 0; i < named.length; ++i) {
    // The casts keep bytes above 127 from turning negative before they are upper-cased.
    uint8_t a = static_cast<uint8_t>(named[i]), b = static_cast<uint8_t>(directory[i]);
    if (UpperCaseLetter(a) != UpperCaseLetter(b)) return false;
  }
  return true;
}

// The names are looked up unqualified, in the current directory, which is the door's. Every stage
// is overwritten here, so calling this after the checks would undo their refusals.
void FindOriginals(Conversion& c) {
  for (int i = 0; i < kOriginalCount; ++i)
    c.originals[i].stage = FileExists(FirstReleaseFile(i)) ? Stage::kBeside : Stage::kAbsent;
}

// Only kBeside and kMoved originals are tested, since only they can reach EraseMoved. Testing
// before anything is copied lets an unerasable file stop the run while nothing has changed.
int RefuseUnerasable(Conversion& c) {
  int refused = 0;
  for (int i = 0; i < kOriginalCount; ++i) {
    if (c.originals[i].stage != Stage::kBeside && c.originals[i].stage != Stage::kMoved) continue;
    int error = dos::MayErase(FirstReleaseFile(i).CStr());
    if (error == dos::kOk) continue;
    Refuse(c.originals[i], Problem::kNotErasable, error);
    ++refused;
  }
  return refused;
}

// When making fails, the name is looked at. A directory already there, e.g. from a stopped run,
// counts as made. Any other file there sets in_the_way. If even its attributes cannot be read,
// in_the_way stays false and the make error is returned.
int MakeCategoryDirectory(const Conversion& c, bool& in_the_way) {
  in_the_way = false;
  int error = dos::MakeDirectory(c.target.CStr());
  if (error == dos::kOk) return error;
  uint8_t attributes = 0;
  int look = dos::GetAttributes(c.target.CStr(), attributes);
  if (look == dos::kOk && (attributes & dos::kDirectory) != 0) return dos::kOk;  // made before
  in_the_way = look == dos::kOk;
  return error;
}

// `original` is set only for kCopyIsOriginal, to the first original whose file in the category
// directory is that same file; it is left untouched otherwise.
Clash FindClash(const Conversion& c, int& original) {
  bool same = false;
  int error = dos::SameFile(c.source.CStr(), c.target.CStr(), same);
  // FailOnFile ends the program, so a name that cannot be looked at never passes as no clash.
  if (error != dos::kOk) FailOnFile("Cannot look at", c.target.CStr(), error);
  if (same) return Clash::kIsTheDoor;
  for (int i = 0; i < kOriginalCount; ++i) {
    FileName copy = InCategory(c, i);
    if (c.originals[i].stage != Stage::kBeside || !FileExists(copy)) continue;
    error = dos::SameFile(FirstReleaseFile(i).CStr(), copy.CStr(), same);
    if (error != dos::kOk) FailOnFile("Cannot look at", copy.CStr(), error);
    if (!same) continue;
    original = i;
    return Clash::kCopyIsOriginal;
  }
  return Clash::kNone;
}

// A kLeadingPart copy leaves its original kBeside, to be copied again. An identical copy moves the
// original with copied left unset, so the screen can say it was found there.
int FindCopiesThere(Conversion& c) {
  int refused = 0;
  for (int i = 0; i < kOriginalCount; ++i) {
    FileName copy = InCategory(c, i);
    if (c.originals[i].stage != Stage::kBeside || !FileExists(copy)) continue;
    int error = dos::kOk;
    Match match = CompareWithOriginal(InDoor(c, i).CStr(), copy.CStr(), error);
    if (match == Match::kLeadingPart) continue;
    if (match == Match::kSame) {
      c.originals[i].stage = Stage::kMoved;
      continue;
    }
    Refuse(c.originals[i], ProblemOf(match, Problem::kDifferentCopy), error);
    ++refused;
  }
  return refused;
}

void CopyAndCheck(Conversion& c, int original) {
  FileName source = InDoor(c, original), copy = InCategory(c, original);
  // kByCaller leaves the directory entry uncommitted; CommitCopies commits all the copies' names
  // at once.
  CopyResult result = CopyFile(source, copy, DirectoryCommit::kByCaller);
  if (result != CopyDone) {
    Refuse(c.originals[original], ProblemOf(result), result == CopySameName ? 0 : dos::LastError());
    return;
  }
  int error = dos::kOk;
  Match match = CompareWithOriginal(source.CStr(), copy.CStr(), error);
  if (match == Match::kSame) {
    c.originals[original].stage = Stage::kMoved;
    c.originals[original].copied = true;
    return;
  }
  // The failed copy is erased so that a later run's FindCopiesThere does not refuse its original
  // for a different file of that name. If the erase fails, the program ends.
  int erased = dos::Erase(copy.CStr());
  if (erased != dos::kOk) FailOnFile("Cannot erase the unchecked copy", copy.CStr(), erased);
  // Only bytes that differ count as kCopyDiffers. An unreadable file or a copy cut short is
  // kCheckFailed, with the DOS error (0 for a short copy).
  if (match == Match::kDifferent)
    Refuse(c.originals[original], Problem::kCopyDiffers, 0);
  else
    Refuse(c.originals[original], Problem::kCheckFailed, error);
}

int CommitCopies(const Conversion& c) { return dos::CommitDirectory(c.target.CStr()); }

// A missing copy, or one that is the original itself under another name, refuses the original.
// Only a separate file with the same bytes moves it.
void FindIdenticalCopies(Conversion& c) {
  for (int i = 0; i < kOriginalCount; ++i) {
    if (c.originals[i].stage != Stage::kBeside) continue;
    FileName copy = InCategory(c, i);
    bool there = FileExists(copy), same = false;
    if (there) {
      int error = dos::SameFile(FirstReleaseFile(i).CStr(), copy.CStr(), same);
      if (error != dos::kOk) FailOnFile("Cannot look at", copy.CStr(), error);
    }
    if (!there || same) {
      Refuse(c.originals[i], Problem::kNoIdenticalCopy, 0);
      continue;
    }
    int error = dos::kOk;
    Match match = CompareWithOriginal(FirstReleaseFile(i).CStr(), copy.CStr(), error);
    if (match == Match::kSame)
      c.originals[i].stage = Stage::kMoved;
    else
      Refuse(c.originals[i], ProblemOf(match, Problem::kNoIdenticalCopy), error);
  }
}

// The originals are erased from the highest index down, so index 0 goes last. The commit of ""
// then makes the erasures in the current directory, the door's, reach the disk.
void EraseMoved(const Conversion& c) {
  for (int i = kOriginalCount - 1; i >= 0; --i) {
    if (c.originals[i].stage != Stage::kMoved) continue;
    ShortString<12> name = FirstReleaseFile(i);
    int error = dos::Erase(name.CStr());
    if (error != dos::kOk) FailOnFile("Cannot erase", name.CStr(), error);
  }
  int error = dos::CommitDirectory("");
  if (error != dos::kOk) FailOnFile("Cannot make sure of", c.source.CStr(), error);
}
