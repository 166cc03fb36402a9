// The layout conversion on first-release directories, on any disk
// (convert_layout_posix_test.cpp has what needs POSIX itself): the files it
// leaves, byte for byte, the screen it shows and its exit code.
#include "convert/convert_layout.h"
#include "formats/config_files.h"
#include "formats/door_journal.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert_layout_test.h"
#include "fake_terminal.h"
#include "temp_door.h"

namespace {

using namespace convert_layout_test;

// The release 1.1 layout of PutFirstRelease, with line 4 naming `category`.
void ExpectConverted(const TempDoor& door, const std::string& category = "C:\\DOOR\\CATEGORY",
                     const std::vector<int>& categories = {1, 2, 5}) {
  EXPECT_EQ(door.Get("TOLVANE.CFG"), kFirstReleaseSettings + category + "\r\n");
  EXPECT_EQ(door.Entries(), (std::set<std::string>{"CATEGORY", "TOLVANE.CFG"}));
  std::set<std::string> moved = {"TOLVANE.CAT", "TOLVANE.SIZ"};
  for (int n : categories) moved.insert(CategoryName(n));
  EXPECT_EQ(door.Entries("CATEGORY"), moved);
  EXPECT_EQ(door.Get("CATEGORY/TOLVANE.CAT"), kCatalogue);
  EXPECT_EQ(door.Get("CATEGORY/TOLVANE.SIZ"), kWordTotal);
  for (int n : categories) EXPECT_EQ(door.Get("CATEGORY/" + CategoryName(n)), CategoryBytes(n)) << n;
}

TEST_F(Convert, MovesAFirstReleaseInstallation) {
  TempDoor door;
  PutFirstRelease(door);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(door.Get("TOLVANE.CFG"), "10\r\n5\r\nY\r\nC:\\DOOR\\CATEGORY\r\n");
  ExpectConverted(door);

  struct Row {
    int row;
    int square;  // colour of the square in column 1; -1: none
    std::string text;
    int colour;
  };
  const Row rows[] = {
      {1, 9, " Converting Configuration of v1.0 to v1.1. . .", 15},
      {3, 11, " Creating C:\\DOOR\\CATEGORY. . .", 15},
      {5, -1, "Copying Files. . .", 11},
      {7, 9, " Copying TOLVANE.CAT. . .", 15},
      {9, 9, " Copying TOLVANE.SIZ. . .", 15},
      {11, 9, " Copying Categories --->  ", 15},
  };
  std::set<int> written;
  for (const Row& r : rows) {
    written.insert(r.row);
    int column = r.square >= 0 ? 2 : 1;
    std::string shown = (r.square >= 0 ? kSquare : "") + r.text + (r.row == 11 ? " 5" : "");
    EXPECT_EQ(RowText(r.row), Padded(shown));
    EXPECT_EQ(ColourAt(1, r.row), r.square >= 0 ? r.square : r.colour) << r.row;
    EXPECT_TRUE(ColourRun(column, r.row, static_cast<int>(r.text.size()), r.colour)) << r.row;
  }
  EXPECT_EQ(ColourAt(29, 11), 15) << "the number";
  for (int row = 1; row <= 25; ++row) {
    if (written.count(row)) continue;
    EXPECT_EQ(RowText(row), std::string(80, ' ')) << row;
  }
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 12);
  EXPECT_TRUE(terminal.events_.empty()) << "no tone, no pause";
}

// An addition to the first-release catalogue that a stopped run left
// half-done is finished when the conversion holds the door, before anything
// is moved: the catalogue and the total that reach CATEGORY agree, and the
// screen says what was finished above the conversion's rows, which stand
// lower by as many rows, the category number's included.
TEST_F(Convert, FinishesAnAdditionAStoppedRunLeftBeforeMoving) {
  TempDoor door;
  PutFirstRelease(door);
  door.Put("CATEGORY.007", CategoryBytes(7));
  Journal addition;
  addition.kind = Journal::kAddition;
  addition.directory = "C:\\DOOR";
  addition.catalogue_size = static_cast<uint32_t>(kCatalogue.size());
  addition.record = "CATEGORY.007";
  addition.total = 410;
  ASSERT_EQ(WriteJournal("", addition), dos::kOk);
  EXPECT_EQ(Run(), 0);
  std::string record = std::string("\x0C" "CATEGORY.007", 13);
  EXPECT_EQ(door.Get("CATEGORY/TOLVANE.CAT").substr(0, 52), kCatalogue + record);
  EXPECT_EQ(door.Get("CATEGORY/TOLVANE.SIZ"), "410\r\n");
  EXPECT_FALSE(door.Exists("TOLVANE.JNL"));
  EXPECT_EQ(RowsFrom(1),
            "Finished the addition of CATEGORY.007 to the catalogue in C:\\DOOR, which a\n"
            "stopped run left half-done.");
  EXPECT_EQ(RowText(4), Padded(kSquare + " Converting Configuration of v1.0 to v1.1. . ."));
  EXPECT_EQ(RowText(14), Padded(kSquare + " Copying Categories --->   7"));
  EXPECT_EQ(RowText(16), std::string(80, ' ')) << "the copy meter is gone";
  EXPECT_EQ(WhereY(), 15);
}

// A release 1.1 door where an addition was stopped half-way: the screen
// says first what was finished, then that the conversion had nothing to do.
TEST_F(Convert, SaysWhatItFinishedBeforeThatNothingWasChanged) {
  TempDoor door;
  door.Put("TOLVANE.CFG", kFirstReleaseSettings + "C:\\DOOR\\CATEGORY\r\n");
  door.MakeDir("CATEGORY");
  door.Put("CATEGORY/TOLVANE.CAT", kCatalogue);
  door.Put("CATEGORY/TOLVANE.SIZ", kWordTotal);
  door.Put("CATEGORY/CATEGORY.007", CategoryBytes(7));
  Journal addition;
  addition.kind = Journal::kAddition;
  addition.directory = "C:\\DOOR\\CATEGORY";
  addition.catalogue_size = static_cast<uint32_t>(kCatalogue.size());
  addition.record = "CATEGORY.007";
  addition.total = 410;
  ASSERT_EQ(WriteJournal("", addition), dos::kOk);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(door.Get("CATEGORY/TOLVANE.SIZ"), "410\r\n");
  EXPECT_EQ(RowsFrom(1),
            "Finished the addition of CATEGORY.007 to the catalogue in C:\\DOOR\\CATEGORY,\n"
            "which a stopped run left half-done.");
  EXPECT_EQ(RowText(4), Padded(kSquare + " TOLVANE.CFG already names the category directory:"));
  EXPECT_EQ(RowsFrom(5), "  C:\\DOOR\\CATEGORY\n"
                         "  This installation is at release 1.1; nothing was changed.");
}

// The number at (29, 11) is the last category copied, without leading zeros.
TEST_F(Convert, ShowsTheLastCategoryNumber) {
  struct Case {
    std::vector<int> categories;
    std::string shown;
  };
  const Case cases[] = {{{7}, "7"}, {{9, 10}, "10"}, {{3, 60}, "60"}, {{}, ""}};
  for (const Case& c : cases) {
    TempDoor door;
    PutFirstRelease(door, c.categories);
    EXPECT_EQ(Run(), 0) << c.shown;
    EXPECT_EQ(RowText(11), Padded(kSquare + " Copying Categories --->   " + c.shown)) << c.shown;
    ExpectConverted(door, "C:\\DOOR\\CATEGORY", c.categories);
  }
}

TEST_F(Convert, AMissingWordTotalIsSkipped) {
  TempDoor door;
  door.Put("TOLVANE.CFG", kFirstReleaseSettings);
  door.Put("TOLVANE.CAT", kCatalogue);
  door.Put("CATEGORY.005", CategoryBytes(5));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(RowText(7), Padded(kSquare + " Copying TOLVANE.CAT. . ."));
  EXPECT_EQ(RowText(8), std::string(80, ' '));
  EXPECT_EQ(RowText(9), Padded(kSquare + " Copying Categories --->  "));
  EXPECT_EQ(RowText(11), Padded(std::string(28, ' ') + "5")) << "the number stays at (29, 11)";
  EXPECT_EQ(door.Entries("CATEGORY"), (std::set<std::string>{"CATEGORY.005", "TOLVANE.CAT"}));
  EXPECT_EQ(door.Get("TOLVANE.CFG"), kFirstReleaseSettings + "C:\\DOOR\\CATEGORY\r\n");
}

TEST_F(Convert, LeavesOtherCategoryNamesAlone) {
  TempDoor door;
  PutFirstRelease(door, {3});
  const std::string others[] = {"CATEGORY.061", "CATEGORY.61", "CATEGORY.07", "CATEGORY.7",
                                "CATEGORY.000", "CATEGORY.100", "CATEGOR.001",  "TOLVANE.CTL",
                                "TLCAT.ARJ"};
  for (const std::string& name : others) door.Put(name, name);
  EXPECT_EQ(Run(), 0);
  for (const std::string& name : others) {
    EXPECT_EQ(door.Get(name), name);
    EXPECT_FALSE(door.Exists("CATEGORY/" + name)) << name;
  }
  EXPECT_EQ(door.Entries("CATEGORY"),
            (std::set<std::string>{"CATEGORY.003", "TOLVANE.CAT", "TOLVANE.SIZ"}));
  EXPECT_EQ(RowText(11), Padded(kSquare + " Copying Categories --->   3"));
}

// Settings files that still count as first release: nothing usable after
// line 3.
TEST_F(Convert, ReadsTheThreeValuesOfTheSettingsFile) {
  struct Case {
    std::string file, written;
  };
  const Case cases[] = {
      {"10\r\n5\r\nY\r\n\x1A", "10\r\n5\r\nY\r\n"},
      {"10\r\n5\r\nN\r\n\r\n", "10\r\n5\r\nN\r\n"},
      {"  -3  \r\n\r\n+7\r\ny", "-3\r\n7\r\ny\r\n"},
  };
  for (const Case& c : cases) {
    TempDoor door;
    PutFirstRelease(door);
    door.Put("TOLVANE.CFG", c.file);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(door.Get("TOLVANE.CFG"), c.written + "C:\\DOOR\\CATEGORY\r\n");
  }
}

TEST_F(Convert, MissingSettingsFileTouchesNothing) {
  TempDoor door;
  PutFirstRelease(door);
  door.Remove("TOLVANE.CFG");
  auto before = door.Snapshot();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(door.Snapshot(), before);
  EXPECT_EQ(RowText(1), std::string(80, ' '));
  EXPECT_EQ(RowText(2), Padded(kSquare + " TOLVANE.CFG not found!"));
  EXPECT_TRUE(ColourRun(1, 2, 14, 15));
  EXPECT_TRUE(ColourRun(15, 2, 10, 12));
  for (int row = 3; row <= 25; ++row) EXPECT_EQ(RowText(row), std::string(80, ' ')) << row;
  const std::vector<FakeTerminal::Event> tone = {
      {"tone", 800}, {"pause", 150}, {"tone", 600}, {"pause", 100}, {"tone", 0}};
  EXPECT_EQ(terminal.events_, tone);
}

// A settings file that cannot be used: a message in light red from row 2,
// nothing changed, a non-zero exit code.
TEST_F(Convert, UnusableSettingsFileChangesNothing) {
  struct Case {
    std::string file;  // empty: a directory of that name
    std::string message;
  };
  const Case cases[] = {
      {"ten\r\n5\r\nY\r\n", "TOLVANE.CFG line 1 holds no whole number from -32768 to 32767."},
      {"10\r\n5x\r\nY\r\n", "TOLVANE.CFG line 2 holds no whole number from -32768 to 32767."},
      {"40000\r\n5\r\nY\r\n", "TOLVANE.CFG line 1 holds no whole number from -32768 to 32767."},
      {"10\r\n5\r\n", "TOLVANE.CFG ends before its third line."},
      {"", "TOLVANE.CFG cannot be read: access denied."},
  };
  for (const Case& c : cases) {
    TempDoor door;
    PutFirstRelease(door);
    if (c.file.empty()) {
      door.Remove("TOLVANE.CFG");
      door.MakeDir("TOLVANE.CFG");
    } else {
      door.Put("TOLVANE.CFG", c.file);
    }
    auto before = door.Snapshot();
    EXPECT_NE(Run(), 0) << c.message;
    EXPECT_EQ(door.Snapshot(), before) << c.message;
    EXPECT_EQ(RowText(1), std::string(80, ' '));
    EXPECT_EQ(RowText(2), Padded(c.message));
    EXPECT_EQ(ColourAt(1, 2), 12);
    EXPECT_EQ(RowText(3), Padded("Nothing was changed."));
  }
}

// Whatever the settings reader refuses is shown in the reader's own words
// (DescribeSettingsStatus), from row 2, broken between words where it is
// long; nothing is changed and the exit code is 1. Files an editor of
// another system saved with LF line ends are among them: the keys that
// mend them are tl-utils' own, and the message says so. A file the reader
// takes whole but that ends before line 3 is refused as well.
TEST_F(Convert, ShowsWhyTheSettingsReaderRefusesAFile) {
  const std::string files[] = {
      "10\n5\nY\n", "10\n5\nY\nC:\\DOOR\\CATEGORY\n", "10\r\n5\nY\r\n",
      "-\r\n5\r\nY\r\n", "10\r\n5\r\n", "",
  };
  for (const std::string& file : files) {
    TempDoor door;
    PutFirstRelease(door);
    door.Put("TOLVANE.CFG", file);
    GameSettings read;
    SettingsStatus status = ReadSettingsFile(read);
    std::string expected = "TOLVANE.CFG ends before its third line.";
    if (!status.ok()) {
      ShortString<255> text;
      DescribeSettingsStatus(status, text);
      expected = text.CStr();
      if (status.code == SettingsStatus::kBareLineFeeds) {
        const std::string keys = "or press C, then X";
        ASSERT_TRUE(expected.ends_with(keys)) << expected;
        expected.replace(expected.size() - keys.size(), keys.size(), "or run tl-utils and press C, then X");
      }
      if (!expected.ends_with(".")) expected += ".";
    } else {
      ASSERT_EQ(read.ShowWord, '\x1A') << testing::PrintToString(file) << " is no file to refuse";
    }
    auto before = door.Snapshot();
    EXPECT_EQ(Run(), 1) << testing::PrintToString(file);
    EXPECT_EQ(door.Snapshot(), before) << testing::PrintToString(file);
    EXPECT_EQ(RowText(1), std::string(80, ' '));
    std::string shown = RowsFrom(2);
    const std::string outcome = "\nNothing was changed.";
    ASSERT_TRUE(shown.ends_with(outcome)) << shown;
    shown.resize(shown.size() - outcome.size());
    for (char& c : shown) c = c == '\n' ? ' ' : c;
    EXPECT_EQ(shown, expected) << testing::PrintToString(file);
    EXPECT_EQ(ColourAt(1, 2), 12);
  }
}

// After a run, or on an installation set up by release 1.1, TOLVANE.CFG has
// its fourth line: the converter says so and changes nothing.
TEST_F(Convert, ReleaseOnePointOneIsLeftAsItIs) {
  TempDoor door;
  PutFirstRelease(door);
  ASSERT_EQ(Run(), 0);
  auto before = door.Snapshot();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(door.Snapshot(), before);
  EXPECT_EQ(RowText(1), Padded(kSquare + " TOLVANE.CFG already names the category directory:"));
  EXPECT_EQ(ColourAt(1, 1), 11);
  EXPECT_EQ(RowText(2), Padded("  C:\\DOOR\\CATEGORY"));
  EXPECT_EQ(RowText(3), Padded("  This installation is at release 1.1; nothing was changed."));
}

// TOLVANE.CFG names a category directory elsewhere, from which the door
// runs. Originals beside the door whose identical copy is there are erased,
// and the screen says so; any other stays, named, and the exit code says
// that something is left.
TEST_F(Convert, FinishesInADirectoryElsewhere) {
  TempDoor door;
  PutFirstRelease(door);
  door.MakeDir("../WORDS");
  for (const char* name : {"TOLVANE.CAT", "TOLVANE.SIZ", "CATEGORY.001", "CATEGORY.002",
                           "CATEGORY.005"})
    door.Put(std::string("../WORDS/") + name, door.Get(name));
  door.Put("TOLVANE.CFG", kFirstReleaseSettings + "C:\\WORDS\r\n");
  door.Remove("CATEGORY.001");
  door.Put("../WORDS/CATEGORY.005", "changed since");
  EXPECT_EQ(Run(), 1);
  EXPECT_FALSE(door.Exists("CATEGORY.002"));
  EXPECT_FALSE(door.Exists("TOLVANE.CAT"));
  EXPECT_FALSE(door.Exists("TOLVANE.SIZ"));
  EXPECT_TRUE(door.Exists("CATEGORY.005")) << "no identical copy: it stays";
  EXPECT_EQ(door.Get("../WORDS/CATEGORY.005"), "changed since");
  EXPECT_FALSE(door.Exists("CATEGORY"));
  EXPECT_EQ(door.Get("TOLVANE.CFG"), kFirstReleaseSettings + "C:\\WORDS\r\n");
  std::string screen;
  for (int row = 1; row <= 10; ++row) screen += RowText(row);
  EXPECT_NE(screen.find("3 originals with copies there are now erased"), std::string::npos) << screen;
  EXPECT_NE(screen.find("CATEGORY.005: it has no identical copy"), std::string::npos) << screen;
  EXPECT_TRUE(door.Temporaries().empty());
}

// TOLVANE.CFG names the door's own CATEGORY already while first-release
// originals still lie beside the door: a setup was saved before the
// conversion (CATEGORY then holds the archive it copied), or a conversion
// was stopped while it erased. The originals are moved there as in a
// conversion, those with an identical copy there only erased; TOLVANE.CFG
// stays as it is, and the screen says what was done.
TEST_F(Convert, MovesOriginalsBesideADoorWhoseSettingsNameItsCategory) {
  struct Case {
    const char* how;
    std::string line4;
    bool made;                             // CATEGORY made, with the archive
    std::vector<std::string> in_category;  // identical copies there already
    std::vector<std::string> erased;       // originals no longer beside the door
    std::string summary;
    // Rows 7 and 9, and the number of the last category file copied on row
    // 11: a file found in CATEGORY already is not said to be copied.
    std::string catalogue_row = "Copying TOLVANE.CAT. . .";
    std::string total_row = "Copying TOLVANE.SIZ. . .";
    std::string number = "5";
  };
  const Case cases[] = {
      {"a setup saved first", "C:\\DOOR\\CATEGORY", true, {}, {},
       " Moved into CATEGORY: 5 files (5 copied, 0 found there already)."},
      {"line 4 in other case", "c:\\Door\\category", true, {}, {},
       " Moved into CATEGORY: 5 files (5 copied, 0 found there already)."},
      {"CATEGORY taken away since", "C:\\DOOR\\CATEGORY", false, {}, {},
       " Moved into CATEGORY: 5 files (5 copied, 0 found there already)."},
      {"some copies there", "C:\\DOOR\\CATEGORY", true, {"TOLVANE.CAT", "CATEGORY.005"}, {},
       " Moved into CATEGORY: 5 files (3 copied, 2 found there already).",
       "TOLVANE.CAT is in CATEGORY already.", "Copying TOLVANE.SIZ. . .", "2"},
      {"a conversion stopped while erasing", "C:\\DOOR\\CATEGORY", false, kOriginals,
       {"CATEGORY.001", "CATEGORY.002"},
       " Moved into CATEGORY: 3 files (0 copied, 3 found there already).",
       "TOLVANE.CAT is in CATEGORY already.", "TOLVANE.SIZ is in CATEGORY already.", ""},
      {"a conversion stopped at its second erasure", "C:\\DOOR\\CATEGORY", false, kOriginals,
       {"CATEGORY.005"},
       " Moved into CATEGORY: 4 files (0 copied, 4 found there already).",
       "TOLVANE.CAT is in CATEGORY already.", "TOLVANE.SIZ is in CATEGORY already.", ""},
  };
  for (const Case& c : cases) {
    TempDoor door;
    PutFirstRelease(door);
    door.Put("TLCAT.ARJ", "archive");
    if (c.made || !c.in_category.empty()) door.MakeDir("CATEGORY");
    if (c.made) door.Put("CATEGORY/TLCAT.ARJ", "archive");
    for (const std::string& name : c.in_category) door.Put("CATEGORY/" + name, door.Get(name));
    for (const std::string& name : c.erased) door.Remove(name);
    const std::string settings = "15\r\n-2\r\nY\r\n" + c.line4 + "\r\n";
    door.Put("TOLVANE.CFG", settings);
    EXPECT_EQ(Run(), 0) << c.how;
    EXPECT_EQ(door.Get("TOLVANE.CFG"), settings) << c.how;
    EXPECT_EQ(door.Entries(), (std::set<std::string>{"CATEGORY", "TLCAT.ARJ", "TOLVANE.CFG"}))
        << c.how;
    std::set<std::string> in_category(kOriginals.begin(), kOriginals.end());
    if (c.made) in_category.insert("TLCAT.ARJ");
    EXPECT_EQ(door.Entries("CATEGORY"), in_category) << c.how;
    EXPECT_EQ(door.Get("CATEGORY/TOLVANE.CAT"), kCatalogue) << c.how;
    EXPECT_EQ(door.Get("CATEGORY/TOLVANE.SIZ"), kWordTotal) << c.how;
    for (int n : {1, 2, 5}) EXPECT_EQ(door.Get("CATEGORY/" + CategoryName(n)), CategoryBytes(n)) << c.how;

    const std::string shown = c.line4;
    EXPECT_EQ(RowText(1), Padded(kSquare + " TOLVANE.CFG already names the category directory:"));
    EXPECT_EQ(RowText(2), Padded("  " + shown)) << c.how;
    EXPECT_EQ(RowText(3), Padded(kSquare + " Moving the first-release files still beside the door into it. . ."));
    EXPECT_EQ(ColourAt(1, 3), 11);
    EXPECT_EQ(RowText(5), Padded("Copying Files. . ."));
    EXPECT_EQ(RowText(7), Padded(kSquare + " " + c.catalogue_row)) << c.how;
    EXPECT_EQ(RowText(9), Padded(kSquare + " " + c.total_row)) << c.how;
    EXPECT_EQ(ColourAt(1, 9), 9) << c.how;
    EXPECT_EQ(RowText(11), Padded(kSquare + " Copying Categories --->   " + c.number)) << c.how;
    EXPECT_EQ(RowText(13), Padded(kSquare + c.summary)) << c.how;
    EXPECT_EQ(ColourAt(1, 13), 9);
    EXPECT_EQ(RowText(14), Padded("  The originals beside the door are erased; TOLVANE.CFG is as it was."));
    EXPECT_TRUE(door.Temporaries().empty()) << c.how;
  }
}

// A file in the door's own CATEGORY under an original's name that differs
// from it (a catalogue the sysop began there after the setup, a category
// file of his own) is never overwritten: it is named before anything is
// copied, CATEGORY stays exactly as it was, and the screen says how to mend
// it. Once it is moved away, a new run finishes the move.
TEST_F(Convert, ADifferentFileInItsCategoryStopsTheMoveBeside) {
  struct Case {
    const char* how;
    std::map<std::string, std::string> there;  // in CATEGORY since the setup
    std::string says;
  };
  const std::string after =
      "Nothing was changed.\n"
      "Move each such file out of CATEGORY and run tl-convert again.";
  const Case cases[] = {
      {"a catalogue added to after the setup",
       {{"TOLVANE.CAT", std::string("\x0A" "ANIMALS.TL", 11)}, {"TOLVANE.SIZ", "10\r\n"},
        {"ANIMALS.TL", std::string(1020, 'a')}},
       "Cannot move TOLVANE.CAT: CATEGORY holds a different file of that name.\n"
       "Cannot move TOLVANE.SIZ: CATEGORY holds a different file of that name.\n" + after + "\n"
       "The first release's catalogue then takes the place of the one there: add again\n"
       "with A the category files catalogued since the setup."},
      {"a category file of the sysop's own", {{"CATEGORY.002", "other words"}},
       "Cannot move CATEGORY.002: CATEGORY holds a different file of that name.\n" + after},
      {"a catalogue added to, beside identical copies of the rest",
       {{"TOLVANE.CAT", std::string("\x0A" "ANIMALS.TL", 11)}, {"TOLVANE.SIZ", kWordTotal},
        {"CATEGORY.001", CategoryBytes(1)}},
       "Cannot move TOLVANE.CAT: CATEGORY holds a different file of that name.\n" + after + "\n"
       "The first release's catalogue then takes the place of the one there: add again\n"
       "with A the category files catalogued since the setup."},
  };
  for (const Case& c : cases) {
    TempDoor door;
    PutFirstRelease(door);
    const std::string settings = kFirstReleaseSettings + "C:\\DOOR\\CATEGORY\r\n";
    door.Put("TOLVANE.CFG", settings);
    door.MakeDir("CATEGORY");
    for (const auto& [name, bytes] : c.there) door.Put("CATEGORY/" + name, bytes);
    auto before = door.Snapshot();
    EXPECT_EQ(Run(), 1) << c.how;
    EXPECT_EQ(RowsFrom(5), c.says) << c.how;
    EXPECT_EQ(ColourAt(1, 5), 12) << c.how;
    EXPECT_EQ(door.Snapshot(), before) << c.how << ": nothing copied into CATEGORY";

    for (const auto& [name, bytes] : c.there)
      door.Rename("CATEGORY/" + name, "../" + name);
    EXPECT_EQ(Run(), 0) << c.how << ", mended";
    EXPECT_EQ(door.Get("TOLVANE.CFG"), settings);
    EXPECT_EQ(door.Entries(), (std::set<std::string>{"CATEGORY", "TOLVANE.CFG"})) << c.how;
    for (const std::string& name : kOriginals)
      EXPECT_EQ(door.Get("CATEGORY/" + name), before["DOOR/" + name]) << name;
  }
}

// What a run stopped half-way leaves (a crash, a power cut): the next run
// finishes the move.
TEST_F(Convert, FinishesAnInterruptedRun) {
  struct Case {
    const char* left;
    std::vector<std::string> in_category;  // copies made, whole
    std::vector<std::string> erased;       // originals gone
    std::string cut_copy;                  // a copy cut off after `cut` bytes
    size_t cut;
  };
  const std::vector<std::string> all = {"TOLVANE.CAT", "TOLVANE.SIZ", "CATEGORY.001",
                                        "CATEGORY.002", "CATEGORY.005"};
  const Case cases[] = {
      {"all copies made", all, {}, "", 0},
      {"a copy cut short", {"TOLVANE.CAT", "CATEGORY.001"}, {}, "CATEGORY.002", 100},
      {"an empty copy", {}, {}, "CATEGORY.005", 0},
      {"some originals erased", all, {"CATEGORY.001", "CATEGORY.002", "TOLVANE.SIZ"}, "", 0},
      {"all originals erased", all, all, "", 0},
  };
  for (const Case& c : cases) {
    TempDoor door;
    PutFirstRelease(door);
    door.MakeDir("CATEGORY");
    for (const std::string& name : c.in_category) door.Put("CATEGORY/" + name, door.Get(name));
    if (!c.cut_copy.empty()) door.Put("CATEGORY/" + c.cut_copy, door.Get(c.cut_copy).substr(0, c.cut));
    for (const std::string& name : c.erased) door.Remove(name);
    EXPECT_EQ(Run(), 0) << c.left;
    ExpectConverted(door);
  }
}

// A copy that cannot be made whole stops the run before anything is
// erased: every original stays, TOLVANE.CFG keeps its three lines, the
// screen names the file in light red. Once the cause is gone, a new run
// finishes the move.
TEST_F(Convert, FailedCopyErasesNothing) {
  struct Case {
    const char* fault;
    std::function<void(const TempDoor&)> make, mend;
    int row;
    std::string message;
  };
  auto remove = [](const std::string& name) {
    return [name](const TempDoor& door) { door.Remove(name); };
  };
  const Case cases[] = {
      {"a different read-only file in CATEGORY",
       [](const TempDoor& door) {
         door.MakeDir("CATEGORY");
         door.Put("CATEGORY/CATEGORY.002", "newer words");
         door.MakeReadOnly("CATEGORY/CATEGORY.002");
       },
       remove("CATEGORY/CATEGORY.002"), 5,
       "Cannot move CATEGORY.002: CATEGORY holds a different file of that name."},
      {"a copy in CATEGORY that differs in one byte",
       [](const TempDoor& door) {
         door.MakeDir("CATEGORY");
         std::string bytes = CategoryBytes(2);
         bytes[100] ^= 1;
         door.Put("CATEGORY/CATEGORY.002", bytes);
       },
       remove("CATEGORY/CATEGORY.002"), 5,
       "Cannot move CATEGORY.002: CATEGORY holds a different file of that name."},
      {"a different, longer catalogue in CATEGORY",
       [](const TempDoor& door) {
         door.MakeDir("CATEGORY");
         door.Put("CATEGORY/TOLVANE.CAT", kCatalogue + kCatalogue);
       },
       remove("CATEGORY/TOLVANE.CAT"), 5,
       "Cannot move TOLVANE.CAT: CATEGORY holds a different file of that name."},
      {"a read-only copy cut short in CATEGORY",
       [](const TempDoor& door) {
         door.MakeDir("CATEGORY");
         door.Put("CATEGORY/TOLVANE.SIZ", "40");
         door.MakeReadOnly("CATEGORY/TOLVANE.SIZ");
       },
       remove("CATEGORY/TOLVANE.SIZ"), 13,
       "Cannot move TOLVANE.SIZ: the copy cannot be made: access denied."},
      {"a read-only original, which could not be erased after its copy",
       [](const TempDoor& door) { door.MakeReadOnly("CATEGORY.005"); },
       [](const TempDoor& door) { door.MakeWritable("CATEGORY.005"); }, 3,
       "Cannot move CATEGORY.005: it may not be erased here: access denied."},
      {"a read-only file named CATEGORY",
       [](const TempDoor& door) {
         door.Put("CATEGORY", "x");
         door.MakeReadOnly("CATEGORY");
       },
       remove("CATEGORY"), 5,
       "Cannot make C:\\DOOR\\CATEGORY: a file of that name is in the way."},
      {"a read-only TOLVANE.CFG",
       [](const TempDoor& door) { door.MakeReadOnly("TOLVANE.CFG"); },
       [](const TempDoor& door) { door.MakeWritable("TOLVANE.CFG"); }, 3,
       "TOLVANE.CFG cannot be written: access denied."},
  };
  for (const Case& c : cases) {
    TempDoor door;
    PutFirstRelease(door);
    c.make(door);
    auto before = door.Snapshot();
    EXPECT_EQ(Run(), 1) << c.fault;
    auto after = door.Snapshot();
    for (const auto& [name, bytes] : before) EXPECT_EQ(after[name], bytes) << c.fault << ": " << name;
    EXPECT_EQ(door.Get("TOLVANE.CFG"), kFirstReleaseSettings) << c.fault;
    EXPECT_EQ(RowText(c.row), Padded(c.message)) << c.fault;
    EXPECT_EQ(ColourAt(1, c.row), 12) << c.fault;
    std::string last = RowText(c.row + 1);
    EXPECT_TRUE(last.starts_with("Nothing was")) << c.fault << ": " << last;
    if (c.row == 3) {
      EXPECT_FALSE(door.Exists("CATEGORY")) << c.fault << ": refused before any change";
    }
    if (c.row < 13) {
      EXPECT_EQ(after, before) << c.fault << ": refused before any copy";
    }

    c.mend(door);
    EXPECT_EQ(Run(), 0) << c.fault << ", mended";
    ExpectConverted(door);
  }
}

TEST_F(Convert, ManyFailuresFitTheScreen) {
  std::vector<int> all;
  for (int n = 1; n <= 60; ++n) all.push_back(n);
  TempDoor door;
  PutFirstRelease(door, all);
  door.MakeDir("CATEGORY");
  for (int n : all) door.Put("CATEGORY/" + CategoryName(n), "other");
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(RowText(1), Padded(kSquare + " Converting Configuration of v1.0 to v1.1. . ."));
  EXPECT_EQ(RowText(5), Padded("Cannot move CATEGORY.001: CATEGORY holds a different file of that name."));
  EXPECT_EQ(RowText(12), Padded("Cannot move CATEGORY.008: CATEGORY holds a different file of that name."));
  EXPECT_EQ(RowText(13), Padded("and 52 more files."));
  EXPECT_EQ(door.Get("CATEGORY.060"), CategoryBytes(60));
  EXPECT_FALSE(door.Exists("CATEGORY/TOLVANE.CAT")) << "refused before any copy";
}

TEST_F(Convert, DoorAtTheRootOfADrive) {
  TempDoor door("");
  PutFirstRelease(door);
  EXPECT_EQ(Run(), 0);
  ExpectConverted(door, "C:\\CATEGORY");
  EXPECT_EQ(RowText(3), Padded(kSquare + " Creating C:\\CATEGORY. . ."));
}

// The category directory's whole path goes to line 4, up to 80 characters;
// a longer one is refused before anything is changed. The "Creating" row
// shows the end of a path too long for it, and the rows below stay.
// A door path of `length` characters ("C:\\" included) in DOS names: eight
// letters a component, the last one shorter.
std::string DoorOfLength(int length) {
  std::string path;
  int left = length - 3;
  for (char c = 'A'; left > 9; ++c, left -= 9) path += std::string(8, c) + "/";
  return path + std::string(left, 'Z');
}

std::string DosPath(const std::string& door) {
  std::string path = "C:\\" + door + "\\CATEGORY";
  for (char& c : path) c = c == '/' ? '\\' : c;
  return path;
}

TEST_F(Convert, DirectoryLengths) {
  struct Case {
    std::string door;  // below the drive root
    std::string shown;  // on the "Creating" row, "" for the whole path
  };
  const Case cases[] = {
      {"BBS/DOOR", ""},
      {"BBS/DOORS/TOLVANE/V1", ""},
      {DoorOfLength(54), ""},
      {DoorOfLength(55), "..." + DosPath(DoorOfLength(55)).substr(4)},
      {DoorOfLength(71), "..." + DosPath(DoorOfLength(71)).substr(20)},
  };
  for (const Case& c : cases) {
    TempDoor door(c.door);
    PutFirstRelease(door);
    std::string category = DosPath(c.door);
    std::string shown = c.shown.empty() ? category : c.shown;
    EXPECT_EQ(Run(), 0) << category;
    ExpectConverted(door, category);
    EXPECT_EQ(RowText(3), Padded(kSquare + " Creating " + shown + ". . .")) << category;
    EXPECT_EQ(RowText(4), std::string(80, ' ')) << category;
    EXPECT_EQ(RowText(11), Padded(kSquare + " Copying Categories --->   5")) << category;
    EXPECT_EQ(RowText(13), std::string(80, ' ')) << "the copy meter is gone";
  }
  EXPECT_EQ(DosPath(cases[2].door).size(), 63u);
  EXPECT_EQ(cases[3].shown.size(), 63u);
  EXPECT_EQ(DosPath(cases[4].door).size(), 80u);

  TempDoor door(DoorOfLength(72));
  PutFirstRelease(door);
  auto before = door.Snapshot();
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(door.Snapshot(), before);
  EXPECT_EQ(RowText(3).substr(0, 28), "The door's path is too long:");
  EXPECT_EQ(ColourAt(1, 3), 12);
}

// Door paths the door could not open: refused before anything is made or
// changed. (So is one the door could not tell from a namesake, on a disk
// that tells names apart by case: convert_layout_posix_test.cpp.)
TEST_F(Convert, PathsTheDoorCannotUseChangeNothing) {
  struct Case {
    std::string door, says;
  };
  const Case cases[] = {
      {"MY DOORS/DOOR", "\"MY DOORS\" in its path is no DOS"},
      {"TOLVANEDOOR/X", "\"TOLVANEDOOR\" in its path is no DOS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.door);
    TempDoor door(c.door);
    std::string screen = RefusedBeforeAnyChange(door);
    EXPECT_NE(screen.find(c.says), std::string::npos) << screen;
  }
}

// Ctrl-C before anything is erased, between two files or in the middle of
// a long copy: "^C", exit code 255, every original stays, TOLVANE.CFG keeps
// its three lines, and no copy is left cut short. The last screen shows no
// copy under way: the meter's row is blank.
TEST_F(Convert, CtrlCBeforeErasingChangesNoOriginal) {
  for (int look : {1, 4, 12, 40}) {
    TempDoor door;
    PutFirstRelease(door);
    door.Put("CATEGORY.002", std::string(200000, 'w'));
    auto before = door.Snapshot();
    FakeTerminal breaking;  // a fresh console: no Ctrl-C seen yet
    breaking.break_at_look_ = look;
    breaking.clock_step_ = 40;  // every look at the clock finds the screen due
    EXPECT_EQ(Run(), 255) << look;
    auto after = door.Snapshot();
    for (const auto& [name, bytes] : before) EXPECT_EQ(after[name], bytes) << name;
    EXPECT_EQ(door.Get("TOLVANE.CFG"), kFirstReleaseSettings) << look;
    EXPECT_TRUE(door.Temporaries().empty()) << look;
    if (door.Exists("CATEGORY/CATEGORY.002")) {
      EXPECT_EQ(door.Get("CATEGORY/CATEGORY.002"), door.Get("CATEGORY.002"));
    }
    EXPECT_EQ(TextAt(1, WhereY() - 1, 2), "^C") << look;
    EXPECT_EQ(RowText(13), std::string(80, ' ')) << look;
  }
}

}  // namespace
