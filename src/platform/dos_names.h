// DOS names as text: the current drive and directories, making a name full
// ("C:\DOOR\FILE.TXT"), splitting it, and matching 8.3 wildcard patterns.
// Pure functions; the host side maps the results onto its own directories.
#ifndef TOLVANE_PLATFORM_DOS_NAMES_H_
#define TOLVANE_PLATFORM_DOS_NAMES_H_

#include "dos.h"

namespace dos {

// The current drive and, for each drive A to Z, its current directory as
// DOS keeps it: "\" or "\DOOR\SUB", in upper case. An empty entry stands for
// the root.
struct CurrentDirs {
  char drive = 'C';
  Path dir[26];

  const Path& DirOf(char letter) const { return dir[letter - 'A']; }
  Path& DirOf(char letter) { return dir[letter - 'A']; }
};

bool IsSeparator(char c);  // backslash, or slash as well
bool HasWildcards(const char* name);
bool IsDriveLetter(char c);  // A to Z

// Letters a to z compared without case, every other byte exactly.
bool SameName(const char* a, const char* b);

// The full form of name: drive letter, colon, backslash and the components
// in upper case, "." and ".." applied, no backslash at the end ("C:\" for a
// root). A name without a drive lies on the current drive; one that does not
// start with a separator is taken from that drive's current directory.
// kInvalidDrive for a drive that is no letter, kPathNotFound for ".." above
// the root or a result too long for a Path.
int FullName(const char* name, const CurrentDirs& current, Path& full);

// Splits a full name before its last component: "C:\DOOR\X.TXT" gives
// "C:\DOOR" and "X.TXT"; "C:\X" gives "C:\" and "X"; a root gives itself and
// an empty last component.
void SplitFullName(const Path& full, Path& dir, Path& last);

// Matches a name against a DOS pattern, without case. Name and extension
// (the parts before and after the first dot) are matched separately: * takes
// the rest of its part, ? one character or a missing one at the end of the
// part. "*.*" matches every name; "*" only names without an extension.
bool MatchesPattern(const char* pattern, const char* name);

// What keeps a text from being a plain DOS name, one that every DOS program
// opens as a file of the directory it is in: one to eight characters, then
// a dot and one to three more or nothing, each a letter, a digit or one of
// ! # $ % & ' ( ) - @ ^ _ ` { } ~. No drive, no path, no wildcard, no blank,
// no lower case (nothing a DOS emulator might spell differently), and not
// the name of a DOS device (CON, NUL, COM1 ..., with any extension).
enum class NameFault : uint8_t {
  kNone,
  kEmpty,
  kDrive,          // "C:X.TL"
  kPath,           // "SUB\X.TL", "..\X"
  kWildcard,       // "X*.TL"
  kBlank,          // "A B.TL", "B.TL "
  kLowerCase,      // "x.tl"
  kCharacter,      // a character no DOS name holds ("A+B", "\x82")
  kDots,           // more than one dot, or none before or after one
  kNameTooLong,    // more than eight characters before the dot
  kExtensionTooLong,  // more than three after it
  kDevice,         // "NUL", "COM1.TXT"
};
// bad receives the character at fault for kCharacter.
NameFault CheckDosName(const char* text, int length, char& bad);
// The fault in words, to follow the name: "holds a blank".
const char* NameFaultText(NameFault fault);
bool IsDosName(const char* text, int length);

}  // namespace dos

#endif  // TOLVANE_PLATFORM_DOS_NAMES_H_
