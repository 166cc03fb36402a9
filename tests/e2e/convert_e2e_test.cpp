// The real tl-convert in a pseudo-terminal: a first-release door directory
// moved into the release 1.1 layout, the screen it leaves and its exit code;
// and a run that must stop without erasing anything.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "door_fixture.h"
#include "pty_screen.h"

namespace {

constexpr int kWait = 5000;
namespace fs = std::filesystem;
const std::string kSquare = "\xE2\x96\xA0";  // code page 437 byte 254 in UTF-8

class ConvertE2e : public DoorFixture {
 protected:
  // Runs tl-convert in the door, seen as C:\DOOR; the exit code, or -1.
  int Run(PtyScreen& screen) {
    if (!screen.Start(TL_CONVERT_PATH, InDoor())) return -1;
    int status = 0;
    if (!screen.WaitExit(kWait, status) || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  std::set<std::string> Listing(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
    return names;
  }
  void PutFirstRelease() {
    Put("TOLVANE.CFG", "10\r\n5\r\nY\r\n");
    Put("TOLVANE.CAT", std::string("\x0C" "CATEGORY.001", 13));
    Put("TOLVANE.SIZ", "2\r\n");
    Put("CATEGORY.001", std::string(204, '\x1A'));
    Put("CATEGORY.002", std::string(102, '\0'));
    Put("CATEGORY.005", std::string(306, '\r'));
  }
};

TEST_F(ConvertE2e, MovesAFirstReleaseInstallationAndStopsSafely) {
  PutFirstRelease();
  {
    PtyScreen screen;
    ASSERT_EQ(Run(screen), 0) << screen.Text();
    EXPECT_EQ(screen.Row(1), kSquare + " Converting Configuration of v1.0 to v1.1. . .");
    EXPECT_EQ(screen.Row(3), kSquare + " Creating C:\\DOOR\\CATEGORY. . .");
    EXPECT_EQ(screen.Row(5), "Copying Files. . .");
    EXPECT_EQ(screen.Row(7), kSquare + " Copying TOLVANE.CAT. . .");
    EXPECT_EQ(screen.Row(9), kSquare + " Copying TOLVANE.SIZ. . .");
    EXPECT_EQ(screen.Row(11), kSquare + " Copying Categories --->   5");
    for (int row : {2, 4, 6, 8, 10}) EXPECT_EQ(screen.Row(row), "") << row;
    EXPECT_EQ(screen.Cell(1, 1).fg, 12) << "light blue square";
    EXPECT_EQ(screen.Cell(3, 1).fg, 15) << "white text";
    EXPECT_EQ(screen.Cell(1, 3).fg, 14) << "light cyan square";
    EXPECT_EQ(screen.Cell(1, 5).fg, 14) << "light cyan";
    EXPECT_EQ(screen.Cell(29, 11).fg, 15) << "white number";
  }
  EXPECT_EQ(Get("TOLVANE.CFG"), "10\r\n5\r\nY\r\nC:\\DOOR\\CATEGORY\r\n");
  EXPECT_EQ(Listing(door_), (std::set<std::string>{"CATEGORY", "TOLVANE.CFG"}));
  EXPECT_EQ(Get("CATEGORY/TOLVANE.CAT"), std::string("\x0C" "CATEGORY.001", 13));
  EXPECT_EQ(Get("CATEGORY/TOLVANE.SIZ"), "2\r\n");
  EXPECT_EQ(Get("CATEGORY/CATEGORY.001"), std::string(204, '\x1A'));
  EXPECT_EQ(Get("CATEGORY/CATEGORY.002"), std::string(102, '\0'));
  EXPECT_EQ(Get("CATEGORY/CATEGORY.005"), std::string(306, '\r'));

  // A new first-release set whose category file 2 differs from the one now
  // in CATEGORY: it is found before anything is copied, nothing is changed
  // and the exit code says so.
  fs::rename(door_ + "/CATEGORY", root_ + "/OLD");
  PutFirstRelease();
  fs::create_directories(door_ + "/CATEGORY");
  Put("CATEGORY/CATEGORY.002", "other");
  PtyScreen screen;
  EXPECT_EQ(Run(screen), 1) << screen.Text();
  EXPECT_EQ(screen.Row(5), "Cannot move CATEGORY.002: CATEGORY holds a different file of that name.");
  EXPECT_EQ(screen.Cell(1, 5).fg, 9) << "light red";
  EXPECT_EQ(screen.Row(6), "Nothing was changed.");
  EXPECT_EQ(Get("TOLVANE.CFG"), "10\r\n5\r\nY\r\n");
  EXPECT_EQ(Get("CATEGORY.002"), std::string(102, '\0'));
  EXPECT_EQ(Listing(door_ + "/CATEGORY"), std::set<std::string>{"CATEGORY.002"});
  EXPECT_EQ(Get("CATEGORY/CATEGORY.002"), "other");
}

}  // namespace
