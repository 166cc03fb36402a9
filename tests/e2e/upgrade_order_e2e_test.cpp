// The upgrade in the order a sysop may well take it: the real tl-utils sets
// up a first-release door (C, then X) before the real tl-convert moves it.
// No word list may be stranded: every original ends in CATEGORY, byte for
// byte, and the catalogue shows the old total.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "door_fixture.h"
#include "pty_screen.h"

namespace {

constexpr int kWait = 5000;
namespace fs = std::filesystem;

class UpgradeOrder : public DoorFixture {
 protected:
  // Starts tl-utils in the door, seen as C:\DOOR, and waits for the menu.
  void StartUtils(PtyScreen& screen) {
    ASSERT_TRUE(screen.Start(TL_UTILS_PATH, InDoor()));
    ASSERT_TRUE(screen.WaitForText(7, 16, "Exit and Save", kWait)) << screen.Text();
  }
  // Types a line and waits until the next prompt has come.
  void Answer(PtyScreen& screen, const std::string& line, int col, int row, const std::string& next) {
    screen.Type(line + "\r");
    ASSERT_TRUE(screen.WaitForText(col, row, next, kWait)) << screen.Text();
  }
  int ExitCode(PtyScreen& screen) {
    int status = 0;
    if (!screen.WaitExit(kWait, status) || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  std::set<std::string> Listing(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
    return names;
  }
};

TEST_F(UpgradeOrder, SetupBeforeTheConversionStrandsNoWordList) {
  // A first-release door: three category files of 2, 1 and 3 words, the
  // catalogue that names them and their total, and the category archive.
  std::map<std::string, std::string> originals = {
      {"CATEGORY.001", std::string(204, 'a')},
      {"CATEGORY.002", std::string(102, '\0')},
      {"CATEGORY.005", std::string(306, '\x1A')},
      {"TOLVANE.CAT", std::string("\x0C" "CATEGORY.001\x0C" "CATEGORY.002\x0C" "CATEGORY.005", 39)},
      {"TOLVANE.SIZ", "6\r\n"},
  };
  Put("TOLVANE.CFG", "10\r\n5\r\nY\r\n");
  for (const auto& [name, bytes] : originals) Put(name, bytes);
  Put("TLCAT.ARJ", "the category archive");

  // The setup first: C and every answer, then X.
  {
    PtyScreen screen;
    StartUtils(screen);
    screen.Type("c");
    ASSERT_TRUE(screen.WaitForText(20, 7, "Enter Sysop's First Name:", kWait)) << screen.Text();
    Answer(screen, "Ann", 20, 9, "Enter Sysop's Last Name :");
    Answer(screen, "Smith", 20, 11, "Enter BBS Name           :");
    Answer(screen, "Fjord BBS", 20, 13, "Enter ComPort            :");
    Answer(screen, "COM1", 20, 15, "Do you run in Mononchrome? (Y/N)");
    Answer(screen, "n", 15, 18, "Enter BBS Type:");
    Answer(screen, "9", 15, 7, "Words allowed per day?   :");
    Answer(screen, "15", 15, 9, "Point Loss for being hung:");
    Answer(screen, "-2", 15, 11, "Show unguessed word if player loses? (Y/N):");
    screen.Type("y\r");
    ASSERT_TRUE(screen.WaitForText(7, 16, "Exit and Save", kWait)) << screen.Text();
    screen.Type("x");
    ASSERT_EQ(ExitCode(screen), 0) << screen.Text();
  }
  const std::string settings = "15\r\n-2\r\nY\r\nC:\\DOOR\\CATEGORY\r\n";
  ASSERT_EQ(Get("TOLVANE.CFG"), settings);
  ASSERT_EQ(Listing(door_ + "/CATEGORY"), std::set<std::string>{"TLCAT.ARJ"});

  // Then the conversion: it moves the originals into the CATEGORY that
  // TOLVANE.CFG names already, and leaves TOLVANE.CFG as the setup wrote it.
  {
    PtyScreen screen;
    ASSERT_TRUE(screen.Start(TL_CONVERT_PATH, InDoor()));
    ASSERT_EQ(ExitCode(screen), 0) << screen.Text();
    EXPECT_TRUE(screen.WaitForTextAnywhere("Moved into CATEGORY: 5 files (5 copied", kWait)) << screen.Text();
  }
  EXPECT_EQ(Get("TOLVANE.CFG"), settings);
  EXPECT_EQ(Listing(door_), (std::set<std::string>{"CATEGORY", "TLCAT.ARJ", "TOLVANE.CFG", "TOLVANE.CTL"}));
  std::set<std::string> moved = {"TLCAT.ARJ"};
  for (const auto& [name, bytes] : originals) {
    moved.insert(name);
    EXPECT_EQ(Get("CATEGORY/" + name), bytes) << name;
  }
  EXPECT_EQ(Listing(door_ + "/CATEGORY"), moved);

  // The catalogue works in CATEGORY and shows the first release's total.
  PtyScreen screen;
  StartUtils(screen);
  screen.Type("a");
  ASSERT_TRUE(screen.WaitForText(3, 8, "Total In Database: 6", kWait)) << screen.Text();
  screen.Type("\r");
  ASSERT_TRUE(screen.WaitForText(7, 16, "Exit and Save", kWait)) << screen.Text();
  screen.Type("x");
  EXPECT_EQ(ExitCode(screen), 0);
  EXPECT_EQ(Get("CATEGORY/TOLVANE.SIZ"), "6\r\n");
}

}  // namespace
