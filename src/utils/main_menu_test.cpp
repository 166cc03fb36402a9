// The main menu's screen, its keys and the R and X actions.
#include "utils/main_menu.h"

#include <gtest/gtest.h>

#include "fake_terminal.h"
#include "temp_door.h"
#include "utils/utils_state.h"

namespace {

// The door and the terminal are members, so both exist before the constructor body calls
// StartUtilities, and each test begins from that start.
struct MainMenu : ::testing::Test {
  TempDoor door;
  FakeTerminal terminal;
  MainMenu() { StartUtilities(); }

  // Runs menu passes until the program ends or the keys run out.
  ProgramEnded Run(const std::string& keys) {
    terminal.Type(keys);
    try {
      for (;;) MenuPass();
    } catch (const ProgramEnded& end) {
      return end;
    } catch (const OutOfKeys&) {
      // -1 tells that the menu was still waiting for a key, as opposed to an exit code that the
      // program ended with, such as 0.
      return {-1, "out of keys"};
    }
  }
};

TEST_F(MainMenu, DrawsTheFramedMenuWithItsColours) {
  // With no keys, one pass draws the menu and stops at reading the key, so the screen shows the
  // menu exactly as drawn.
  Run("");
  EXPECT_EQ(TheScreen().At(1, 1).glyph, 218);
  EXPECT_EQ(TheScreen().At(80, 18).glyph, 217);
  EXPECT_EQ(TextAt(3, 3, 42), "Tolvane v1.1 Configuration/Utility Program");
  EXPECT_TRUE(ColourRun(3, 3, 42, 15));
  struct Item {
    int row;
    char key;
    std::string text;
  };
  const Item items[] = {
      {6, 'C', "Configure Tolvane to your system and your preferences.  Creates"},
      {9, 'A', "Add Category File(s) to Catalog listing, (be sure all category files"},
      {14, 'R', "Reset Tolvane and Erase all Data Files."},
      {16, 'X', "Exit and Save the Configuration Files"},
  };
  // Each item begins "[K] ": the bracket is light blue (9), the key is white (15) and "] " is
  // light blue, followed by the text in cyan (3) and one trailing space.
  for (const Item& item : items) {
    EXPECT_EQ(TextAt(3, item.row, 4), std::string("[") + item.key + "] ");
    EXPECT_EQ(ColourAt(3, item.row), 9);
    EXPECT_EQ(ColourAt(4, item.row), 15);
    EXPECT_TRUE(ColourRun(5, item.row, 2, 9));
    EXPECT_EQ(TextAt(7, item.row, item.text.size() + 1), item.text + " ");
    EXPECT_TRUE(ColourRun(7, item.row, item.text.size(), 3)) << item.row;
  }
  // The C item's second line alternates colours in runs: 11 white for TOLVANE.CTL from column 7, 5
  // cyan from 18, 11 white from 23, and 7 cyan from 34.
  EXPECT_EQ(TextAt(7, 7, 34), "TOLVANE.CTL and TOLVANE.CFG files.");
  EXPECT_TRUE(ColourRun(7, 7, 11, 15));
  EXPECT_TRUE(ColourRun(18, 7, 5, 3));
  EXPECT_TRUE(ColourRun(23, 7, 11, 15));
  EXPECT_TRUE(ColourRun(34, 7, 7, 3));
  EXPECT_EQ(TextAt(7, 10, 32), "are in the category directory). ");
  for (int row : {2, 4, 5, 8, 11, 12, 13, 15, 17})
    EXPECT_EQ(TextAt(2, row, 78), std::string(78, ' ')) << row;
  EXPECT_EQ(RowText(20), std::string(80, ' '));
  // After drawing, the cursor rests hidden at (78,17), inside the frame.
  EXPECT_EQ(WhereX(), 78);
  EXPECT_EQ(WhereY(), 17);
  EXPECT_FALSE(TheScreen().CursorVisible());
  EXPECT_EQ(TheScreen().attribute, 0x03) << "cyan on black is left behind";
}

TEST_F(MainMenu, XWithoutSetupWritesNothing) {
  door.Put("TOLVANE.CFG", "1\r\n2\r\nY\r\nC:\\X\r\n");
  // Both cases of X are tried. Since nothing was configured in this run, TOLVANE.CFG keeps its
  // bytes and no TOLVANE.CTL appears.
  for (const char* key : {"X", "x"}) {
    ProgramEnded end = Run(key);
    EXPECT_EQ(end.exit_code, 0);
    EXPECT_EQ(TextAt(1, 1, 21), "\xFE TL-UTILS Completed.");
    EXPECT_EQ(ColourAt(1, 1), 15);
    EXPECT_TRUE(ColourRun(2, 1, 20, 9));
    EXPECT_EQ(RowText(2), std::string(80, ' '));
    EXPECT_EQ(WhereY(), 3);
    EXPECT_EQ(WhereX(), 1);
    EXPECT_TRUE(TheScreen().CursorVisible());
    EXPECT_FALSE(door.Exists("TOLVANE.CTL"));
    EXPECT_EQ(door.Get("TOLVANE.CFG"), "1\r\n2\r\nY\r\nC:\\X\r\n");
  }
}

TEST_F(MainMenu, XAfterSetupSavesBothFiles) {
  // Setting ConfiguredThisRun as the setup dialog would is what makes X write both files from
  // Control and Settings.
  ConfiguredThisRun = true;
  Control = {"SYSOPFIRST A", "SYSOPLAST B", "BBSNAME C", "BBSTYPE WWIV", "COMPORT 1", "MONO"};
  Settings = {10, 5, 'Y', "C:\\DOOR\\CATEGORY"};
  door.Put("TOLVANE.CFG", "99\r\n99\r\nN\r\n");  // not read back over the typed values
  ProgramEnded end = Run("ax");
  EXPECT_EQ(end.exit_code, 0);
  // Each message takes a row and leaves a blank one below it, so "Saved" is on row 1, "Completed"
  // on row 3 and the cursor on row 5.
  EXPECT_EQ(TextAt(1, 1, 22), "\xFE Configuration Saved.");
  EXPECT_EQ(TextAt(1, 3, 21), "\xFE TL-UTILS Completed.");
  EXPECT_EQ(WhereY(), 5);
  // The six typed lines are followed by four fixed lines, all ending in CR LF.
  EXPECT_EQ(door.Get("TOLVANE.CTL"),
            "SYSOPFIRST A\r\nSYSOPLAST B\r\nBBSNAME C\r\nBBSTYPE WWIV\r\nCOMPORT 1\r\nMONO\r\n"
            "STATUS ON\r\nSTATFORE 15\r\nSTATBACK 1\r\nCOLOR1\r\n");
  EXPECT_EQ(door.Get("TOLVANE.CFG"), "10\r\n5\r\nY\r\nC:\\DOOR\\CATEGORY\r\n");
}

TEST_F(MainMenu, ResetAsksAndErasesOnlyOnY) {
  struct Case {
    std::string keys;
    bool erased;
  };
  // Only y or Y erases; n, Enter and Esc all leave both files in place.
  const Case cases[] = {{"Ry", true}, {"rY", true}, {"Rn", false}, {"R\r", false}, {"R\x1b", false}};
  for (const Case& c : cases) {
    door.Put("TOLVANE.TIM", "t");
    door.Put("tlscore.dat", "s");
    Run(c.keys);
    EXPECT_EQ(door.Exists("TOLVANE.TIM"), !c.erased) << c.keys;
    EXPECT_EQ(door.Exists("tlscore.dat"), !c.erased) << c.keys;
    EXPECT_EQ(TextAt(1, 20, 19), std::string(19, ' ')) << "the menu is drawn anew";
  }
}

TEST_F(MainMenu, ResetPromptStandsBelowTheFrame) {
  // With only R typed, the pass stops at the y/N question, so the prompt is still on screen to be
  // read.
  terminal.Type("R");
  try {
    for (;;) MenuPass();
  } catch (const OutOfKeys&) {
  }
  EXPECT_EQ(TextAt(1, 20, 18), "Are you sure [y/N]");
  EXPECT_TRUE(ColourRun(1, 20, 18, 12));
  EXPECT_EQ(WhereY(), 21);
}

TEST_F(MainMenu, OtherKeysOnlyRedrawAndReloadTheSettings) {
  // Three keys give three passes. Each pass redraws the menu and reloads TOLVANE.CFG, but none of
  // them writes anything.
  door.Put("TOLVANE.CFG", "7\r\n3\r\nY\r\nC:\\CATS\r\n");
  Run("1\r\x1b");
  EXPECT_EQ(Settings.WordsPerDay, 7);
  EXPECT_EQ(std::string(Settings.CategoryDirectory.CStr()), "C:\\CATS");
  terminal.TypeKey(kExtendedKey + scan::kF1);  // two keys, two passes
  Run("");
  EXPECT_EQ(TextAt(3, 3, 12), "Tolvane v1.1");
  EXPECT_FALSE(door.Exists("TOLVANE.CTL"));
}

TEST_F(MainMenu, UnusableSettingsAreNamedBelowTheFrame) {
  door.Put("TOLVANE.CFG", "10\r\nlots\r\nY\r\n");
  // One pass is enough, because the settings are loaded while the menu is drawn.
  Run("");
  EXPECT_EQ(TextAt(1, 21, 61),
            "TOLVANE.CFG line 2 holds no whole number from -32768 to 32767");
  // Only the file name, 11 characters, is in light red.
  EXPECT_TRUE(ColourRun(1, 21, 11, 12));
  EXPECT_EQ(TextAt(3, 3, 12), "Tolvane v1.1") << "the menu still works";
  EXPECT_EQ(door.Get("TOLVANE.CFG"), "10\r\nlots\r\nY\r\n");
}

// A TOLVANE.CFG saved with LF line ends is named with what the door reads
// from it, and A refuses to work on the strength of it.
TEST_F(MainMenu, SettingsWithLineFeedsAloneAreNamedAndAddingWaits) {
  door.Put("TOLVANE.CFG", "10\n5\nY\nC:\\DOOR\\CATEGORY\n");
  door.Put("TOLVANE.CTL", "ctl\r\n");
  Run("A");
  std::string notice = RowText(21) + RowText(22) + RowText(23);
  EXPECT_NE(notice.find("TOLVANE.CFG ends its lines in LF alone"), std::string::npos) << notice;
  // A pause of 1500 as the last event is how the refusal of A shows.
  EXPECT_EQ(terminal.events_.back(), (FakeTerminal::Event{"pause", 1500})) << "A refused";
  EXPECT_FALSE(door.Exists("TOLVANE.CAT"));
  EXPECT_FALSE(door.Exists("TOLVANE.SIZ"));
  EXPECT_EQ(TheScreen().At(1, 25).glyph, ' ') << "the notices stay above the last row";
}

// Files of the first release beside the door are named at the menu, before
// a new setup is saved, with the tool that moves them.
TEST_F(MainMenu, FirstReleaseFilesBesideTheDoorAreNamed) {
  struct Case {
    const char* name;
    std::string settings, file;
    const char* notice;
  };
  // An empty notice means rows 21 and 22 stay blank. The other cases compare only the beginning,
  // since more text may follow.
  const Case cases[] = {
      {"first release", "10\r\n5\r\nY\r\n", "TOLVANE.CAT",
       "First-release files lie beside the door; run tl-convert first: it moves them."},
      {"stranded by a setup", "10\r\n5\r\nY\r\nC:\\DOOR\\CATEGORY\r\n", "CATEGORY.007",
       "First-release files lie beside the door: tl-convert moves them into C:\\DOOR\\CATEGORY."},
      {"not yet set up", "", "TOLVANE.SIZ", "First-release files lie beside the door; run tl-convert"},
      {"the door is its own category directory", "10\r\n5\r\nY\r\nC:\\DOOR\r\n", "TOLVANE.CAT", ""},
      {"none", "10\r\n5\r\nY\r\nC:\\DOOR\\CATEGORY\r\n", "CATEGORY.061", ""},
  };
  for (const Case& c : cases) {
    // A fresh door and terminal are set up for every case, and StartUtilities runs again so that
    // each case starts from its own files.
    TempDoor fresh_door;
    FakeTerminal fresh;
    if (!c.settings.empty()) fresh_door.Put("TOLVANE.CFG", c.settings);
    fresh_door.MakeDir("CATEGORY");
    fresh_door.Put(c.file, "x");
    StartUtilities();
    fresh.Type("");
    try {
      MenuPass();
    } catch (const OutOfKeys&) {
    }
    std::string notice;
    // Rows 21 and 22 are trimmed and joined with one space, so that a notice wrapped over two rows
    // reads as one sentence.
    for (int row = 21; row <= 22; ++row) {
      std::string line = RowText(row);
      line.erase(line.find_last_not_of(' ') + 1);
      if (!line.empty()) notice += (notice.empty() ? "" : " ") + line;
    }
    std::string expected = c.notice;
    if (expected.empty()) {
      EXPECT_EQ(notice, "") << c.name;
    } else {
      EXPECT_EQ(notice.substr(0, expected.size()), expected) << c.name;
      EXPECT_EQ(ColourAt(1, 21), 14) << c.name;
    }
  }
}

TEST_F(MainMenu, StartDirectoryIsTheDosPath) {
  // The fixture's door reads as C:\DOOR, and a new start has configured nothing yet.
  EXPECT_EQ(std::string(StartDirectory.CStr()), "C:\\DOOR");
  EXPECT_FALSE(ConfiguredThisRun);
}

}  // namespace
