// DOS names as text: full names, their parts, and 8.3 wildcard patterns.
#include "dos_names.h"

namespace dos {
namespace {

// Folds only ASCII a to z, so bytes above 127 keep their case; SameName and pattern matching
// inherit this.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

int Length(const char* s) {
  int n = 0;
  while (s[n] != 0) ++n;
  return n;
}

// Removes the last "\NAME" of a full name under construction ("C:\A\B"
// becomes "C:\A"); false at the root ("C:").
bool DropLastComponent(Path& full) {
  // A full name under construction has no backslash at the root ("C:", length 2), so there is
  // nothing to drop. For "C:\A" (length 4), the scan back from index 3 stops at the backslash at
  // 2, leaving "C:". Any longer name has a backslash at index 2 or later, so the scan below always
  // stops.
  if (full.length <= 2) return false;
  int end = full.length - 1;
  while (full.text[end] != '\\') --end;
  full.Truncate(end);
  return true;
}

// Applies the components of text (separated by backslashes or slashes) to
// full, which holds "C:" or "C:\A\B" without a backslash at the end.
int AppendComponents(const char* text, Path& full) {
  const char* p = text;
  while (*p != 0) {
    while (IsSeparator(*p)) ++p;
    const char* start = p;
    while (*p != 0 && !IsSeparator(*p)) ++p;
    int n = static_cast<int>(p - start);
    // Empty runs (from doubled or trailing separators) and "." leave full unchanged; p has already
    // moved past them, so the loop still advances.
    if (n == 0 || (n == 1 && start[0] == '.')) continue;
    if (n == 2 && start[0] == '.' && start[1] == '.') {
      if (!DropLastComponent(full)) return kPathNotFound;
      continue;
    }
    // Counts the backslash and the whole component before appending, so a result that would pass
    // 255 fails instead of being cut. An earlier ".." can make room again.
    if (full.length + 1 + n > Path::kMax) return kPathNotFound;
    full.Append('\\');
    for (int i = 0; i < n; ++i) full.Append(Upper(start[i]));
  }
  return kOk;
}

// One part (name or extension) of a pattern against the same part of a name.
bool MatchPart(const char* pattern, int pattern_length, const char* name, int name_length) {
  int i = 0;
  for (; i < pattern_length; ++i) {
    char c = pattern[i];
    if (c == '*') return true;
    if (c == '?') continue;  // one character, or none past the end
    if (i >= name_length || Upper(name[i]) != Upper(c)) return false;
  }
  return i >= name_length;
}

// The length of the name part: the bytes before the first dot.
int NamePartLength(const char* s) {
  int n = 0;
  while (s[n] != 0 && s[n] != '.') ++n;
  return n;
}

// Only upper-case letters, digits and the listed punctuation pass; lower case is caught earlier by
// CheckDosName as its own fault.
bool IsDosNameCharacter(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  for (const char* p = "!#$%&'()-@^_`{}~"; *p != 0; ++p)
    if (*p == c) return true;
  return false;
}

}  // namespace

namespace {

bool Holds(const char* text, int length, const char* set) {
  for (int i = 0; i < length; ++i)
    for (const char* s = set; *s != 0; ++s)
      if (text[i] == *s) return true;
  return false;
}

// The name part, before any dot, names a DOS device.
bool IsDeviceName(const char* text, int length) {
  // The name part is copied in upper case into a nine-byte buffer, so a part longer than eight
  // characters cannot be a device. For "COM1", n is 4 and part[3] is '1'; cutting part to "COM"
  // then matches. "COM0" and a bare "COM" are plain names.
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};
  int n = 0;
  while (n < length && text[n] != '.') ++n;
  char part[9] = {};
  if (n > 8) return false;
  for (int i = 0; i < n; ++i) part[i] = static_cast<char>(Upper(text[i]));
  for (const char* device : kDevices)
    if (SameName(part, device)) return true;
  bool numbered = n == 4 && part[3] >= '1' && part[3] <= '9';
  part[3] = 0;
  return numbered && (SameName(part, "COM") || SameName(part, "LPT"));
}

}  // namespace

// The checks run in a fixed order (drive, path, wildcard, blank, then characters, dots and
// lengths), and the first fault found is reported. So "..\TLCAT.ARJ" gives kPath, and lower case
// or a foreign byte is reported before any length.
NameFault CheckDosName(const char* text, int length, char& bad) {
  if (length <= 0) return NameFault::kEmpty;
  if (Holds(text, length, ":")) return NameFault::kDrive;
  if (Holds(text, length, "\\/")) return NameFault::kPath;
  if (Holds(text, length, "*?")) return NameFault::kWildcard;
  if (Holds(text, length, " ")) return NameFault::kBlank;
  int dot = -1;
  for (int i = 0; i < length; ++i) {
    char c = text[i];
    if (c == '.') {
      if (dot >= 0) return NameFault::kDots;
      dot = i;
    } else if (c >= 'a' && c <= 'z') {
      return NameFault::kLowerCase;
    } else if (!IsDosNameCharacter(c)) {
      bad = c;
      return NameFault::kCharacter;
    }
  }
  // The name is the bytes before the dot and the extension the bytes after it: for "X.", dot is 1
  // and the extension 0 long, which gives kDots, as does a dot at index 0.
  int name = dot < 0 ? length : dot;
  int extension = dot < 0 ? 0 : length - dot - 1;
  if (name == 0 || (dot >= 0 && extension == 0)) return NameFault::kDots;
  if (name > 8) return NameFault::kNameTooLong;
  if (extension > 3) return NameFault::kExtensionTooLong;
  // Checked last, so a device name is refused with any extension ("CON.TXT").
  if (IsDeviceName(text, length)) return NameFault::kDevice;
  return NameFault::kNone;
}

const char* NameFaultText(NameFault fault) {
  switch (fault) {
    case NameFault::kNone: return "is a DOS name";
    case NameFault::kEmpty: return "is empty";
    case NameFault::kDrive: return "names a drive";
    case NameFault::kPath: return "names a path";
    case NameFault::kWildcard: return "holds a wildcard";
    case NameFault::kBlank: return "holds a blank";
    case NameFault::kLowerCase: return "holds lower-case letters";
    case NameFault::kCharacter: return "holds a character no DOS name holds";
    case NameFault::kDots: return "is no DOS name (the dot)";
    case NameFault::kNameTooLong: return "has more than 8 characters before the dot";
    case NameFault::kExtensionTooLong: return "has more than 3 characters after the dot";
    case NameFault::kDevice: return "is the name of a DOS device";
  }
  // Reached only for a value outside the enum.
  return "is no DOS name";
}

bool IsDosName(const char* text, int length) {
  char bad = 0;
  return CheckDosName(text, length, bad) == NameFault::kNone;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasWildcards(const char* name) {
  for (const char* p = name; *p != 0; ++p)
    if (*p == '*' || *p == '?') return true;
  return false;
}

bool IsDriveLetter(char c) { return c >= 'A' && c <= 'Z'; }

bool SameName(const char* a, const char* b) {
  for (; *a != 0 && *b != 0; ++a, ++b)
    if (Upper(*a) != Upper(*b)) return false;
  // True only when both strings end together: "TOLVANE.CF" against "TOLVANE.CFG" stops with *a 0
  // and *b 'G'.
  return *a == *b;
}

// A drive is taken only from a colon at index 1, upper-cased. A rest that does not start with a
// separator first gets the drive's current directory ("\DOOR"; an empty one adds nothing and
// stands for the root). Example: "D:..\X" with D at "\DATA\SUB" builds "D:\DATA\SUB", ".." drops
// to "D:\DATA", and "X" gives "D:\DATA\X".
int FullName(const char* name, const CurrentDirs& current, Path& full) {
  char drive = current.drive;
  const char* rest = name;
  if (name[0] != 0 && name[1] == ':') {
    drive = Upper(name[0]);
    rest = name + 2;
  }
  // "1:X" and a current drive that is no letter both end here, before full is touched.
  if (!IsDriveLetter(drive)) return kInvalidDrive;
  full.Clear();
  full.Append(drive);
  full.Append(':');
  int code = kOk;
  if (!IsSeparator(rest[0])) code = AppendComponents(current.DirOf(drive).CStr(), full);
  if (code == kOk) code = AppendComponents(rest, full);
  // The root's backslash is added only at the end, so AppendComponents always sees "C:" without
  // one. On failure, full keeps the partial name.
  if (full.length == 2) full.Append('\\');
  return code;
}

// The scan stops at index 2, the root's backslash. For "C:\X", slash is 2, so dir is cut to 3
// ("C:\") and last is "X". For "C:\" (length 3), last has length 3 − 2 − 1 = 0.
void SplitFullName(const Path& full, Path& dir, Path& last) {
  int slash = full.length - 1;
  while (slash > 2 && full.text[slash] != '\\') --slash;
  dir = full;
  dir.Truncate(slash > 2 ? slash : 3);
  last.AssignCut(full.text + slash + 1, full.length - slash - 1);  // no longer than full
}

bool MatchesPattern(const char* pattern, const char* name) {
  int pattern_name = NamePartLength(pattern);
  int name_name = NamePartLength(name);
  if (!MatchPart(pattern, pattern_name, name, name_name)) return false;
  // The dot is skipped only when present, so for pattern "*" the extension pattern is empty and
  // matches only a name with no extension: against "CFG", i stays 0 < 3.
  const char* pattern_ext = pattern + pattern_name + (pattern[pattern_name] == '.' ? 1 : 0);
  const char* name_ext = name + name_name + (name[name_name] == '.' ? 1 : 0);
  return MatchPart(pattern_ext, Length(pattern_ext), name_ext, Length(name_ext));
}

}  // namespace dos
