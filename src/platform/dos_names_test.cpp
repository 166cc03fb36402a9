// Tests of DOS names as text: full names, splitting, wildcard patterns.
#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>

namespace dos {
namespace {

struct PatternCase {
  const char* pattern;
  const char* name;
  bool matches;
};

// Among the cases, "A*B.TXT" matching "AZZZ.TXT" shows that * ends its part: the B is never
// compared.
TEST(DosNamesTest, MatchesPatternsAsDos) {
  const PatternCase cases[] = {
      {"CATEGORY.0??", "CATEGORY.01", true},  // ? stands for a missing character at the end
      {"CATEGORY.0??", "category.001", true},
      {"CATEGORY.0??", "CATEGORY.0011", false},
      {"CATEGORY.0??", "CATEGORY", false},
      {"CATEGORY.00?", "CATEGORY.01", false},
      {"*.*", "README", true},
      {"*.*", "tolvane.cfg", true},
      {"*.CFG", "tolvane.cfg", true},
      {"*.CFG", "TOLVANE.CTL", false},
      {"*.CFG", "TOLVANE.CFGX", false},
      {"T?LVANE.CFG", "TOLVANE.CFG", true},
      {"T?LVANE.CFG", "TLVANE.CFG", false},
      {"TOLVANE.CFG", "Tolvane.Cfg", true},
      {"TOLVANE.CFG", "TOLVANE.CF", false},
      {"TOLVANE", "TOLVANE.CFG", false},
      {"*", "README", true},  // no dot: only names without an extension
      {"*", "TOLVANE.CFG", false},
      {"A*B.TXT", "AZZZ.TXT", true},  // * takes the rest of its part
      {"?????", "AB", true},
      {"A?C", "A", false},
  };
  for (const PatternCase& c : cases)
    EXPECT_EQ(MatchesPattern(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

struct FullNameCase {
  const char* name;
  int code;
  const char* full;
};

TEST(DosNamesTest, MakesFullNames) {
  // E: is left with an empty entry, which stands for its root, as the "E:X" case shows.
  CurrentDirs current;
  current.drive = 'C';
  current.DirOf('C') = "\\DOOR";
  current.DirOf('D') = "\\DATA\\SUB";
  const FullNameCase cases[] = {
      {"tolvane.cfg", kOk, "C:\\DOOR\\TOLVANE.CFG"},
      {"category\\cat.001", kOk, "C:\\DOOR\\CATEGORY\\CAT.001"},
      {"\\x", kOk, "C:\\X"},
      {"c:/Door/./Sub/../file", kOk, "C:\\DOOR\\FILE"},
      {"sub\\", kOk, "C:\\DOOR\\SUB"},
      {"..", kOk, "C:\\"},
      {".", kOk, "C:\\DOOR"},
      {"", kOk, "C:\\DOOR"},
      {"C:", kOk, "C:\\DOOR"},
      {"d:", kOk, "D:\\DATA\\SUB"},
      {"D:..\\X", kOk, "D:\\DATA\\X"},
      {"E:X", kOk, "E:\\X"},  // a drive without a current directory is at its root
      {"\\..", kPathNotFound, ""},
      {"..\\..", kPathNotFound, ""},
      {"1:X", kInvalidDrive, ""},
  };
  // Only successful cases check the text, since a failed call may leave a partial name in full.
  for (const FullNameCase& c : cases) {
    Path full;
    ASSERT_EQ(FullName(c.name, current, full), c.code) << c.name;
    if (c.code == kOk) {
      EXPECT_STREQ(full.CStr(), c.full) << c.name;
    }
  }
}

TEST(DosNamesTest, RefusesFullNamesTooLongForAPath) {
  CurrentDirs current;
  // "C:" plus the backslash and 200 A's makes 203; the next backslash and 60 B's would make 264,
  // past the 255 a Path holds.
  std::string name = "\\" + std::string(200, 'A') + "\\" + std::string(60, 'B');
  Path full;
  EXPECT_EQ(FullName(name.c_str(), current, full), kPathNotFound);
  // ".." may bring a long name back within bounds before the end.
  name = "\\" + std::string(200, 'A') + "\\..\\" + std::string(60, 'B');
  EXPECT_EQ(FullName(name.c_str(), current, full), kOk);
  EXPECT_EQ(full.length, 3 + 60);
}

TEST(DosNamesTest, SplitsFullNamesBeforeTheLastComponent) {
  const char* cases[][3] = {
      {"C:\\DOOR\\X.TXT", "C:\\DOOR", "X.TXT"},
      {"C:\\X", "C:\\", "X"},
      {"C:\\", "C:\\", ""},
  };
  for (auto& c : cases) {
    Path full, dir, last;
    full.AssignCut(c[0]);
    SplitFullName(full, dir, last);
    EXPECT_STREQ(dir.CStr(), c[1]) << c[0];
    EXPECT_STREQ(last.CStr(), c[2]) << c[0];
  }
}

TEST(DosNamesTest, ComparesNamesWithoutCaseOfLettersOnly) {
  EXPECT_TRUE(SameName("tolvane.cfg", "TOLVANE.CFG"));
  EXPECT_FALSE(SameName("TOLVANE.CF", "TOLVANE.CFG"));
  // Bytes above 127 are compared exactly, whatever letters they might show.
  EXPECT_FALSE(SameName("\x81", "\xA1"));  // no case folding beyond a to z
}

struct NameCase {
  const char* text;
  NameFault fault;
};

// The names a sysop may type for a category file: only a plain DOS name of
// the directory passes, and every host refuses the rest alike.
TEST(DosNamesTest, TellsWhatKeepsATextFromBeingAPlainDosName) {
  // Every character of "~$!#%&'().@^_" is allowed, but nine come before the dot, so the name is
  // too long. "CLOCKS.TL" and "COM0" are near device names that still pass.
  const NameCase cases[] = {
      {"WORDS.TL", NameFault::kNone},
      {"TLCAT.ARJ", NameFault::kNone},
      {"A", NameFault::kNone},
      {"12345678.123", NameFault::kNone},
      {"~$!#%&'().@^_", NameFault::kNameTooLong},
      {"CLOCKS.TL", NameFault::kNone},
      {"COM0", NameFault::kNone},
      {"..\\TLCAT.ARJ", NameFault::kPath},
      {"SUB\\X.TL", NameFault::kPath},
      {"SUB/X.TL", NameFault::kPath},
      {"C:X.TL", NameFault::kDrive},
      {"A B.TL", NameFault::kBlank},
      {"B.TL ", NameFault::kBlank},
      {"B .TL", NameFault::kBlank},
      {"X*.TL", NameFault::kWildcard},
      {"X.T?", NameFault::kWildcard},
      {"LONGNAME1.TL", NameFault::kNameTooLong},
      {"X.TLXX", NameFault::kExtensionTooLong},
      {"words.tl", NameFault::kLowerCase},
      {"A+B.TL", NameFault::kCharacter},
      {"\x82T\xE9.TL", NameFault::kCharacter},
      {"A.B.C", NameFault::kDots},
      {".TL", NameFault::kDots},
      {"X.", NameFault::kDots},
      {"NUL", NameFault::kDevice},
      {"CON.TXT", NameFault::kDevice},
      {"COM1", NameFault::kDevice},
      {"LPT9.X", NameFault::kDevice},
      {"CLOCK$", NameFault::kDevice},
      {"", NameFault::kEmpty},
  };
  for (const NameCase& c : cases) {
    char bad = 0;
    int length = static_cast<int>(std::strlen(c.text));
    EXPECT_EQ(CheckDosName(c.text, length, bad), c.fault) << '"' << c.text << '"';
    EXPECT_EQ(IsDosName(c.text, length), c.fault == NameFault::kNone) << c.text;
  }
  // bad is set only for kCharacter, here to the first foreign byte.
  char bad = 0;
  CheckDosName("A+B", 3, bad);
  EXPECT_EQ(bad, '+');
}

}  // namespace
}  // namespace dos
