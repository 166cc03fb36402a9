// A sysop's work with the real tl-utils in a pseudo-terminal: resetting the
// game, a first installation from an empty door directory, and cataloguing
// category files in a later run. Files are checked byte for byte.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "door_fixture.h"
#include "pty_screen.h"

namespace {

constexpr int kWait = 5000;
namespace fs = std::filesystem;

class Workflow : public DoorFixture {
 protected:
  // Starts tl-utils in the door, seen as C:\DOOR, and waits for the menu.
  void Start(PtyScreen& screen) {
    ASSERT_TRUE(screen.Start(TL_UTILS_PATH, InDoor()));
    ASSERT_TRUE(screen.WaitForText(7, 16, "Exit and Save", kWait)) << screen.Text();
  }
  // Types a line and waits until the echo and the next prompt have come.
  void Answer(PtyScreen& screen, const std::string& line, int col, int row,
              const std::string& next) {
    screen.Type(line + "\r");
    // Rows are read back without their trailing blanks.
    std::string shown = next.substr(0, next.find_last_not_of(' ') + 1);
    ASSERT_TRUE(screen.WaitForText(col, row, shown, kWait)) << screen.Text();
  }
  int ExitCode(PtyScreen& screen) {
    int status = 0;
    if (!screen.WaitExit(kWait, status) || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
};

TEST_F(Workflow, ResetErasesThePlayersFilesAfterY) {
  Put("TLSCORE.DAT", "s");
  Put("TOLVANE.USR", "u");
  Put("tolvane.tim", "t");
  Put("TOLVANE.CFG", "keep\r\n");
  PtyScreen screen;
  Start(screen);
  screen.Type("r");
  ASSERT_TRUE(screen.WaitForText(1, 20, "Are you sure [y/N]", kWait));
  EXPECT_EQ(screen.Cell(1, 20).fg % 8, 1) << "light red";
  screen.Type("n");
  ASSERT_TRUE(screen.WaitFor([](const PtyScreen& s) { return s.Row(20).empty(); }, kWait));
  EXPECT_TRUE(fs::exists(door_ + "/TLSCORE.DAT"));
  screen.Type("Ry");
  ASSERT_TRUE(screen.WaitFor([&](const PtyScreen& s) {
    return s.Row(20).empty() && !fs::exists(door_ + "/tolvane.tim");
  }, kWait));
  EXPECT_FALSE(fs::exists(door_ + "/TLSCORE.DAT"));
  EXPECT_FALSE(fs::exists(door_ + "/TOLVANE.USR"));
  screen.Type("x");
  EXPECT_EQ(ExitCode(screen), 0);
  EXPECT_EQ(Get("TOLVANE.CFG"), "keep\r\n");
  EXPECT_FALSE(fs::exists(door_ + "/TOLVANE.CTL"));
}

// The first installation as a sysop makes it: C, every answer, X; then a
// second run that catalogues two category files and refuses a duplicate.
TEST_F(Workflow, FirstInstallationThenCatalogue) {
  Put("TLCAT.ARJ", std::string(5000, '\x60'));
  {
    PtyScreen screen;
    Start(screen);
    screen.Type("c");
    ASSERT_TRUE(screen.WaitForText(20, 7, "Enter Sysop's First Name:", kWait)) << screen.Text();
    Answer(screen, "Ann", 20, 9, "Enter Sysop's Last Name : ");
    Answer(screen, "Smith", 20, 11, "Enter BBS Name           : ");
    Answer(screen, "The \xC3\x84gir BBS", 20, 13, "Enter ComPort            : ");  // "Ä" typed as UTF-8
    Answer(screen, "COM2", 20, 15, "Do you run in Mononchrome? (Y/N) ");
    Answer(screen, "n", 15, 18, "Enter BBS Type: ");
    Answer(screen, "9", 15, 7, "Words allowed per day?   : ");
    Answer(screen, "15", 15, 9, "Point Loss for being hung: ");
    Answer(screen, "-2", 15, 11, "Show unguessed word if player loses? (Y/N): ");
    screen.Type("y\r");
    ASSERT_TRUE(screen.WaitForText(7, 16, "Exit and Save", kWait)) << screen.Text();
    EXPECT_FALSE(fs::exists(door_ + "/TOLVANE.CTL")) << "nothing is saved before X";
    screen.Type("x");
    EXPECT_EQ(ExitCode(screen), 0);
  }
  EXPECT_EQ(Get("TOLVANE.CTL"),
            "SYSOPFIRST Ann\r\nSYSOPLAST Smith\r\nBBSNAME The \x8Egir BBS\r\n"
            "BBSTYPE DOORSYS\r\nCOMPORT COM2\r\n;MONO\r\n"
            "STATUS ON\r\nSTATFORE 15\r\nSTATBACK 1\r\nCOLOR1\r\n");
  EXPECT_EQ(Get("TOLVANE.CFG"), "15\r\n-2\r\nY\r\nC:\\DOOR\\CATEGORY\r\n");
  EXPECT_EQ(Get("CATEGORY/TLCAT.ARJ"), std::string(5000, '\x60'));

  Put("CATEGORY/ANIMALS.TL", std::string(1020, 'a'));
  Put("CATEGORY/cities.tl", std::string(250, 'c'));
  PtyScreen screen;
  Start(screen);
  screen.Type("a");
  ASSERT_TRUE(screen.WaitForText(3, 8, "Total In Database: 0", kWait)) << screen.Text();
  screen.Type("animals.tl\r");
  ASSERT_TRUE(screen.WaitForText(3, 8, "Total In Database: 10", kWait)) << screen.Text();
  screen.Type("CITIES.TL\r");
  ASSERT_TRUE(screen.WaitForText(3, 8, "Total In Database: 12", kWait)) << screen.Text();
  screen.Type("Animals.TL\r");
  ASSERT_TRUE(screen.WaitForText(1, 13, "ANIMALS.TL has already been added!", kWait)) << screen.Text();
  screen.Type("\r");
  ASSERT_TRUE(screen.WaitForText(7, 16, "Exit and Save", kWait)) << screen.Text();
  screen.Type("x");
  EXPECT_EQ(ExitCode(screen), 0);
  std::string catalogue = Get("CATEGORY/TOLVANE.CAT");
  ASSERT_EQ(catalogue.size(), 26u);
  EXPECT_EQ(catalogue.substr(0, 11), "\x0A" "ANIMALS.TL");
  EXPECT_EQ(catalogue.substr(13, 10), "\x09" "CITIES.TL");
  EXPECT_EQ(Get("CATEGORY/TOLVANE.SIZ"), "12\r\n");
  EXPECT_EQ(Get("TOLVANE.CFG"), "15\r\n-2\r\nY\r\nC:\\DOOR\\CATEGORY\r\n") << "X without C keeps it";
}

}  // namespace
