// The conversion's steps on the disk. None of them writes to the screen
// (CopyFile's meter aside): each tells what it found, in the Conversion or
// as a DOS error code, and convert_screen.h shows it. A failure to look at a
// file ends the program with a message naming the file, as FileExists does.
#ifndef TOLVANE_CONVERT_CONVERT_STEPS_H_
#define TOLVANE_CONVERT_CONVERT_STEPS_H_

#include "convert/conversion.h"
#include "platform/dos.h"

// The door's directory, as DOS names it, and the category directory its
// TOLVANE.CFG must name: the door's followed by "\CATEGORY", whole. A
// failure to read the current directory ends the program.
struct DoorPaths {
  dos::Path door;
  dos::Path category;
};
DoorPaths ReadDoorPaths();

// Whether a category directory named in TOLVANE.CFG is the one given, as
// DOS compares names: letters in either case.
bool NamesDirectory(const ShortString<80>& named, const dos::Path& directory);

// Notes each original that lies beside the door.
void FindOriginals(Conversion& c);
// Refuses each original that would be erased (beside the door, or moved)
// but that this program may not erase: read-only, or the folder's rights,
// a sticky folder's included, forbid it. The number refused.
int RefuseUnerasable(Conversion& c);

// Makes the category directory, or finds it made already: kOk or the DOS
// error, with in_the_way set when a file holds its name.
int MakeCategoryDirectory(const Conversion& c, bool& in_the_way);

// The category directory must be a place of its own: were it the door's
// directory under another name, or did a name in it lead to an original,
// each "copy" would be its original and erasing would lose it.
enum class Clash : uint8_t { kNone, kIsTheDoor, kCopyIsOriginal };
Clash FindClash(const Conversion& c, int& original);

// Looks, for each original beside the door, at the file of its name in
// the category directory, before anything is copied. An identical one
// moves the original (no copy needed) and a different one, or one that
// cannot be compared, refuses it; where none is there, or one cut short by
// an earlier run, the original stays to be copied. The number refused.
int FindCopiesThere(Conversion& c);
// Copies the original into the category directory through a temporary
// file and reads the copy back. A whole copy moves the original; a copy
// that fails its check is erased again, so that no later run takes it for
// a different file of that name.
void CopyAndCheck(Conversion& c, int original);
// The copies' names reach the disk together: kOk or the DOS error.
int CommitCopies(const Conversion& c);

// For a door whose TOLVANE.CFG names a category directory elsewhere: moves
// each original beside the door that has an identical copy there, refuses
// the others.
void FindIdenticalCopies(Conversion& c);

// Erases the originals moved, the category files first and the catalogue
// last. A failure ends the program with a message naming the file.
void EraseMoved(const Conversion& c);

#endif  // TOLVANE_CONVERT_CONVERT_STEPS_H_
