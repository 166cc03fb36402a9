// The category catalogue driven with scripted keys against the screen model
// and a real category directory.
#include "utils/category_catalogue.h"

#include <gtest/gtest.h>

#include "fake_terminal.h"
#include "platform/dos.h"
#include "temp_door.h"
#include "utils/main_menu.h"
#include "utils/utils_state.h"

namespace {

using Events = std::vector<FakeTerminal::Event>;
const Events kTone = {{"tone", 800}, {"pause", 150}, {"tone", 600}, {"pause", 100}, {"tone", 0}};

struct Catalogue : ::testing::Test {
  Catalogue() {
    door.Put("TOLVANE.CTL", "ctl");
    door.Put("TOLVANE.CFG", "10\r\n5\r\nY\r\nC:\\DOOR\\CATEGORY\r\n");
    door.MakeDir("CATEGORY");
    StartUtilities();
    LoadGameSettings();
  }
  // Runs the action with the names typed, each followed by Enter, and an
  // empty name at the end.
  void Add(const std::vector<std::string>& names) { Add(terminal, names); }
  void Add(FakeTerminal& installed, const std::vector<std::string>& names) {
    for (const std::string& name : names) installed.TypeLine(name);
    installed.TypeLine("");
    AddCategories();
  }
  // The message rows below the input as one text, rows joined by a blank.
  static std::string Messages() {
    std::string text;
    for (int row = 13; row <= 16; ++row) {
      std::string line = RowText(row);
      line.erase(line.find_last_not_of(' ') + 1);
      if (!line.empty()) text += (text.empty() ? "" : " ") + line;
    }
    return text;
  }
  std::string CurrentDirectory() {
    dos::Path path;
    dos::GetCurrentDirectory(path);
    return path.CStr();
  }

  TempDoor door;
  FakeTerminal terminal;
};

TEST_F(Catalogue, GateRefusesUntilBothFilesExist) {
  for (const char* missing : {"TOLVANE.CTL", "TOLVANE.CFG"}) {
    FakeTerminal fresh;
    std::string kept = door.Get(missing);
    std::remove(door.Path(missing).c_str());
    AddCategories();
    EXPECT_EQ(TextAt(1, 19, 54), "You must configure Tolvane before you add categories!!");
    EXPECT_TRUE(ColourRun(1, 19, 54, 12));
    Events expected = kTone;
    expected.push_back({"pause", 1500});
    EXPECT_EQ(fresh.events_, expected);
    EXPECT_FALSE(door.Exists("CATEGORY/TOLVANE.CAT"));
    door.Put(missing, kept);
  }
}

TEST_F(Catalogue, ScreenFramesTotalAndPrompt) {
  door.Put("CATEGORY/TOLVANE.SIZ", "321\r\n");
  Add({});
  EXPECT_EQ(TextAt(3, 2, 39),
            "\xD6\xC4\xB7\xD2\xC4\xB7\xD2\xC4\xB7  \xD6\xC4\xB7\xD6\xC4\xB7\xC4\xD2\xC4\xD6\xC4\xB7"
            "\xD6\xC4\xB7\xD6\xC4\xB7\xD6\xC4\xB7\xD6\xD6\xC4\xB7\xD6\xB7 ");
  EXPECT_TRUE(ColourRun(3, 3, 39, 3));
  EXPECT_EQ(ColourAt(3, 4), 9);
  for (int row = 2; row <= 4; ++row) EXPECT_LE(RowText(row).find_last_not_of(" \xB3"), 79u);
  EXPECT_EQ(TheScreen().At(1, 7).glyph, 218);
  EXPECT_EQ(TheScreen().At(30, 9).glyph, 217);
  EXPECT_EQ(TextAt(3, 8, 22), "Total In Database: 321");
  EXPECT_TRUE(ColourRun(22, 8, 3, 14));
  EXPECT_EQ(TextAt(1, 11, 47), "Name of Category File(s) to Add? (ENTER=quit): ");
  EXPECT_TRUE(ColourRun(1, 11, 47, 15));
  EXPECT_TRUE(TheScreen().CursorVisible());
  EXPECT_EQ(CurrentDirectory(), "C:\\DOOR");
  EXPECT_FALSE(door.Exists("CATEGORY/TOLVANE.CAT"));
}

TEST_F(Catalogue, AdditionsDuplicatesAndTheTotal) {
  door.Put("CATEGORY/animals.tl", std::string(1020, 'a'));
  door.Put("CATEGORY/CITIES.TL", std::string(250, 'c'));
  door.Put("CATEGORY/EMPTY.TL", "");
  Add({"animals.tl", "Cities.TL", "EMPTY.TL", "ANIMALS.tl"});
  EXPECT_EQ(door.Get("CATEGORY/TOLVANE.CAT").size(), 39u);
  EXPECT_EQ(door.Get("CATEGORY/TOLVANE.CAT").substr(0, 11), "\x0A" "ANIMALS.TL");
  EXPECT_EQ(door.Get("CATEGORY/TOLVANE.CAT").substr(13, 10), "\x09" "CITIES.TL");
  EXPECT_EQ(door.Get("CATEGORY/TOLVANE.SIZ"), "12\r\n");
  EXPECT_EQ(TextAt(1, 13, 34), "ANIMALS.TL has already been added!");
  EXPECT_TRUE(ColourRun(1, 13, 10, 15));
  EXPECT_TRUE(ColourRun(11, 13, 24, 12));
  EXPECT_EQ(TextAt(3, 8, 21), "Total In Database: 12");
  EXPECT_EQ(terminal.events_, kTone) << "one tone, for the duplicate, and no pause";
  EXPECT_EQ(CurrentDirectory(), "C:\\DOOR");
}

TEST_F(Catalogue, MissingNameIsShownAtColumn48Row7) {
  Add({"nothere.tl"});
  EXPECT_EQ(TextAt(48, 7, 25), "NOTHERE.TL doesn't exist.");
  EXPECT_TRUE(ColourRun(48, 7, 10, 15));
  EXPECT_TRUE(ColourRun(58, 7, 15, 12));
  Events expected = kTone;
  expected.push_back({"pause", 1500});
  EXPECT_EQ(terminal.events_, expected);
  EXPECT_FALSE(door.Exists("CATEGORY/TOLVANE.CAT"));
}

TEST_F(Catalogue, LongLineIsTakenAsItsFirst12) {
  door.Put("CATEGORY/ABCDEFGH.IJK", std::string(102, 'x'));
  Add({"ABCDEFGH.IJKLM"});
  EXPECT_EQ(door.Get("CATEGORY/TOLVANE.CAT").substr(0, 13), "\x0C" "ABCDEFGH.IJK");
}

TEST_F(Catalogue, ThreeLineSettingsWorkInTheDoorDirectory) {
  door.Put("TOLVANE.CFG", "10\r\n5\r\nY\r\n");
  LoadGameSettings();
  door.Put("OLD.TL", std::string(204, 'o'));
  Add({"old.tl"});
  EXPECT_EQ(door.Get("TOLVANE.SIZ"), "2\r\n");
  EXPECT_EQ(door.Get("TOLVANE.CAT").substr(0, 7), "\x06" "OLD.TL");
}

TEST_F(Catalogue, MissingTotalRestartsFromZero) {
  door.Put("CATEGORY/TOLVANE.CAT", std::string(13, '\0'));
  door.Put("CATEGORY/NEW.TL", std::string(306, 'n'));
  Add({"NEW.TL"});
  EXPECT_EQ(door.Get("CATEGORY/TOLVANE.SIZ"), "3\r\n");
  EXPECT_EQ(door.Get("CATEGORY/TOLVANE.CAT").size(), 26u);
}

// Names and states that would leave the catalogue and the total apart are
// refused before anything is written.
// Only a plain DOS name of a file in the category directory is catalogued;
// anything else is refused below the input, saying what is wrong, with the
// tone, and nothing is written. The answer is the same for every host, for
// the name's form is checked before any host looks for it.
TEST_F(Catalogue, OnlyNamesTheDoorCanOpenAreCatalogued) {
  door.Put("CATEGORY/TOLVANE.CAT", std::string(13, '\0'));
  door.Put("CATEGORY/TOLVANE.SIZ", "32760\r\n");
  door.Put("CATEGORY/BIG.TL", std::string(102 * 8, 'b'));
  door.Put("CATEGORY/A B.TL", std::string(102, 'a'));
  door.Put("CATEGORY/B.TL", std::string(102, 'b'));
  door.Put("CATEGORY/X1.TL", std::string(102, 'x'));
  door.Put("CATEGORY/LONGNAME1.TL", std::string(102, 'l'));
  door.Put("CATEGORY/SUB/X.TL", std::string(102, 's'));
  door.Put("TLCAT.ARJ", std::string(10200, 'z'));
  door.MakeDir("CATEGORY/SUB.TL");
  struct Case {
    std::string typed, message;
  };
  const Case cases[] = {
      {"..\\TLCAT.ARJ", "..\\TLCAT.ARJ names a path: type the name of one file"},
      {"A B.TL", "A B.TL holds a blank: type the name of one file"},
      {"B.TL ", "B.TL  holds a blank: type the name of one file"},
      {"C:X.TL", "C:X.TL names a drive: type the name of one file"},
      {"SUB\\X.TL", "SUB\\X.TL names a path: type the name of one file"},
      {"LONGNAME1.TL", "LONGNAME1.TL has more than 8 characters before the dot"},
      {"X.TLXX", "X.TLXX has more than 3 characters after the dot"},
      {"X*.TL", "X*.TL holds a wildcard: type the name of one file"},
      {"nul", "NUL is the name of a DOS device: type the name of one file"},
      {"A+B", "A+B holds a character no DOS name holds (\"+\"): type"},
      {"sub.tl", "SUB.TL is a directory, not a category file. Nothing was added."},
      {"big.tl", "BIG.TL would carry the total past 32767."},
  };
  for (const Case& c : cases) {
    FakeTerminal fresh;
    fresh.TypeLine(c.typed);
    fresh.TypeLine("");
    AddCategories();
    EXPECT_EQ(TextAt(1, 13, c.message.size()), c.message) << c.typed;
    EXPECT_EQ(ColourAt(1, 13), 15) << c.typed;
    EXPECT_EQ(ColourAt(static_cast<int>(c.typed.size()) + 1, 13), 12) << c.typed;
    EXPECT_EQ(fresh.events_, kTone) << c.typed;
    EXPECT_EQ(door.Get("CATEGORY/TOLVANE.CAT"), std::string(13, '\0')) << c.typed;
    EXPECT_EQ(door.Get("CATEGORY/TOLVANE.SIZ"), "32760\r\n") << c.typed;
  }
  // What the door can open stays taken: a plain name, the archive's copy, an
  // empty file.
  FakeTerminal after;
  door.Put("CATEGORY/TOLVANE.SIZ", "0\r\n");
  door.Put("CATEGORY/TLCAT.ARJ", std::string(10200, 'z'));
  door.Put("CATEGORY/EMPTY", "");
  Add(after, {"x1.tl", "TLCAT.ARJ", "empty"});
  EXPECT_EQ(door.Get("CATEGORY/TOLVANE.CAT").size(), 13u * 4);
  EXPECT_EQ(door.Get("CATEGORY/TOLVANE.SIZ"), "101\r\n");
}

// A category file that is no whole number of word records, such as a text
// word list, is catalogued with the words the door counts, and the screen
// says at once, in yellow and with no tone, what is wrong with it.
TEST_F(Catalogue, AWordListInAnotherFormIsCountedAndNamed) {
  door.Put("CATEGORY/TEXT.TL", "HORSE\r\nCOW\r\nPIG\r\nSHEEP\r\n");
  door.Put("CATEGORY/HUNDRED.TL", std::string(800, 'w'));
  door.Put("CATEGORY/WHOLE.TL", std::string(204, 'w'));
  Add({"text.tl"});
  EXPECT_EQ(Messages(), "TEXT.TL was added, but its 24 bytes are no whole number of 102-byte word "
                        "records (0 words and 24 bytes over): is it a text word list?");
  EXPECT_EQ(ColourAt(1, 13), 15);
  EXPECT_EQ(ColourAt(9, 13), 14);
  EXPECT_TRUE(terminal.events_.empty()) << "a warning, no refusal";
  EXPECT_EQ(door.Get("CATEGORY/TOLVANE.SIZ"), "0\r\n");
  FakeTerminal fresh;
  Add(fresh, {"HUNDRED.TL", "WHOLE.TL"});
  EXPECT_EQ(door.Get("CATEGORY/TOLVANE.SIZ"), "9\r\n");
  EXPECT_EQ(door.Get("CATEGORY/TOLVANE.CAT").size(), 39u);
  EXPECT_EQ(TextAt(1, 13, 23), "HUNDRED.TL was added, b") << "the whole file added after it says nothing";
}

// Messages below the input come and go: a short one leaves nothing of a
// longer one before it, and the total drawn again loses the digits of a
// longer figure.
TEST_F(Catalogue, NoMessageOrFigureLeavesATail) {
  door.Put("CATEGORY/TOLVANE.CAT", std::string("\x03" "OLD         ", 13));
  door.Put("CATEGORY/TOLVANE.SIZ", "200\r\n");
  door.Put("CATEGORY/OLD", std::string(102, 'o'));
  door.Put("CATEGORY/TEXT.TL", std::string(25, 't'));
  Add({"text.tl", "old"});
  EXPECT_EQ(TextAt(1, 13, 27), "OLD has already been added!");
  EXPECT_EQ(RowText(13).substr(27), std::string(80 - 27, ' '));
  EXPECT_EQ(RowText(14), std::string(80, ' ')) << "the second row of the longer message";
  door.Put("CATEGORY/TOLVANE.SIZ", "7\r\n");
  FakeTerminal fresh;
  Add(fresh, {});
  EXPECT_EQ(TextAt(3, 8, 27), "Total In Database: 7       ");
  EXPECT_EQ(TheScreen().At(30, 8).glyph, 179) << "the frame's side stays";
}

// The catalogue is empty while a first-release one lies beside the door:
// the screen says that tl-convert moves it.
TEST_F(Catalogue, AnEmptyCatalogueBesideAFirstReleaseOneSaysSo) {
  door.Put("TOLVANE.CAT", std::string("\x03" "OLD         ", 13));
  Add({});
  EXPECT_EQ(Messages(), "The catalogue here is empty, but a first-release TOLVANE.CAT lies beside the "
                        "door: tl-convert moves it, its word total and its category files into this "
                        "directory.");
  EXPECT_EQ(ColourAt(1, 13), 14);
  door.Put("CATEGORY/TOLVANE.CAT", std::string("\x03" "NEW         ", 13));
  FakeTerminal fresh;
  Add(fresh, {});
  EXPECT_EQ(RowText(13), std::string(80, ' ')) << "a catalogue with records says nothing";
}

// The door's TOLVANE.CFG is read again under the hold; a failure to read it
// is named as such, not taken for a change of the door.
TEST_F(Catalogue, ASettingsFileThatCannotBeReadIsNamedSo) {
  door.Put("CATEGORY/ONE.TL", std::string(102, '1'));
  terminal.TypeLine("one.tl");
  terminal.TypeLine("");
  // The settings turn into a directory between the gate and the addition.
  std::remove(door.Path("TOLVANE.CFG").c_str());
  door.MakeDir("TOLVANE.CFG");
  CategoryScreen();
  std::string message = RowText(13) + RowText(14);
  EXPECT_NE(message.find("ONE.TL was not added: TOLVANE.CFG cannot be read: access denied."),
            std::string::npos)
      << message;
  EXPECT_FALSE(door.Exists("CATEGORY/TOLVANE.CAT"));
}

TEST_F(Catalogue, FullCatalogueRefuses) {
  door.Put("CATEGORY/TOLVANE.CAT", std::string(13 * 32767, '\0'));
  door.Put("CATEGORY/ONE.TL", std::string(102, '1'));
  Add({"ONE.TL"});
  EXPECT_EQ(TextAt(1, 13, 30), "ONE.TL: the catalogue is full.");
  EXPECT_EQ(door.Get("CATEGORY/TOLVANE.CAT").size(), 13u * 32767);
}

TEST_F(Catalogue, UnusableStateLeavesBeforeTheScreen) {
  struct Case {
    const char* name;
    std::string cfg, siz;
    std::string message;
  };
  const Case cases[] = {
      {"missing directory", "1\r\n2\r\nY\r\nC:\\DOOR\\NOWHERE\r\n", "",
       "The category directory C:\\DOOR\\NOWHERE cannot be entered: path not found."},
      {"bad total", "1\r\n2\r\nY\r\nC:\\DOOR\\CATEGORY\r\n", "lots\r\n",
       "TOLVANE.SIZ in the category directory holds no valid word total;"},
      {"bad settings", "1\r\nx\r\nY\r\n", "",
       "TOLVANE.CFG line 2 holds no whole number from -32768 to 32767; mend it first."},
  };
  for (const Case& c : cases) {
    FakeTerminal fresh;
    door.Put("TOLVANE.CFG", c.cfg);
    if (!c.siz.empty()) door.Put("CATEGORY/TOLVANE.SIZ", c.siz);
    LoadGameSettings();
    AddCategories();
    EXPECT_EQ(TextAt(1, 19, c.message.size()), c.message) << c.name;
    EXPECT_EQ(ColourAt(1, 19), 12) << c.name;
    EXPECT_EQ(fresh.events_.back(), (FakeTerminal::Event{"pause", 1500})) << c.name;
    EXPECT_EQ(CurrentDirectory(), "C:\\DOOR") << c.name;
    EXPECT_FALSE(door.Exists("CATEGORY/TOLVANE.CAT")) << c.name;
    if (!c.siz.empty()) {
      EXPECT_EQ(door.Get("CATEGORY/TOLVANE.SIZ"), c.siz);
    }
    // A message longer than a row breaks between words: no row ends inside
    // a word that the next row goes on with.
    for (int row = 19; row < 25; ++row) {
      EXPECT_FALSE(TextAt(80, row, 1) != " " && TextAt(1, row + 1, 1) != " ")
          << c.name << ": a word cut at the end of row " << row;
    }
  }
}

// A category directory that cannot be entered (a later run without the
// drive mapping it was made with, say) points to TOLVANE_DRIVES.
TEST_F(Catalogue, ADirectoryThatCannotBeEnteredPointsToTheDriveTable) {
  door.Put("TOLVANE.CFG", "1\r\n2\r\nY\r\nD:\\DOORS\\TOLVANE\\CATEGORY\r\n");
  LoadGameSettings();
  AddCategories();
  std::string message = RowText(19) + RowText(20);
  EXPECT_NE(message.find("TOLVANE_DRIVES"), std::string::npos) << message;
}

}  // namespace
