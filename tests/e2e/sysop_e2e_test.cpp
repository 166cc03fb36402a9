// What a sysop meets with the real tl-utils when something is in the way: a
// save that cannot be made whole, and a door folder with a namesake that
// differs only in case. Files are checked byte for byte.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "door_fixture.h"
#include "pty_screen.h"

namespace {

constexpr int kWait = 5000;
namespace fs = std::filesystem;
const std::string kSetupKeys = "CAnn\rSmith\rThe Board\r2\rn\r4\r10\r5\ry\r";

class Sysop : public DoorFixture {
 protected:
  void Start(PtyScreen& screen, const PtyScreen::Options& options) {
    ASSERT_TRUE(screen.Start(TL_UTILS_PATH, options));
    ASSERT_TRUE(screen.WaitForText(7, 16, "Exit and Save", kWait)) << screen.Text();
  }
  int ExitCode(PtyScreen& screen) {
    int status = 0;
    if (!screen.WaitExit(kWait, status) || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
};

// A read-only TOLVANE.CFG: X ends the program with a message naming the
// file and the reason, and neither file has changed; "Configuration Saved."
// is never shown.
TEST_F(Sysop, ASaveThatCannotBeWholeChangesNeitherFile) {
  Put("TOLVANE.CTL", "SYSOPFIRST Old\r\n");
  Put("TOLVANE.CFG", "1\r\n2\r\nN\r\nC:\\OLD\r\n");
  chmod((door_ + "/TOLVANE.CFG").c_str(), 0444);
  PtyScreen screen;
  Start(screen, InDoor());
  screen.Type(kSetupKeys);
  ASSERT_TRUE(screen.WaitForText(7, 16, "Exit and Save", kWait)) << screen.Text();
  screen.Type("x");
  EXPECT_EQ(ExitCode(screen), 1);
  EXPECT_TRUE(screen.WaitForTextAnywhere("TOLVANE.CFG: access denied.", kWait)) << screen.Text();
  EXPECT_EQ(screen.Text().find("Configuration Saved"), std::string::npos) << screen.Text();
  EXPECT_EQ(Get("TOLVANE.CTL"), "SYSOPFIRST Old\r\n");
  EXPECT_EQ(Get("TOLVANE.CFG"), "1\r\n2\r\nN\r\nC:\\OLD\r\n");
}

// Door and DOOR side by side, tl-utils started in Door: the reset erases
// there only; the setup refuses, before its first question, a category
// directory the door could not tell from the other folder's, naming both,
// and X then writes nothing.
TEST_F(Sysop, ANamesakeFolderIsNeverTouched) {
  std::string mine = root_ + "/Door", other = root_ + "/DOOR";
  fs::remove_all(door_);
  fs::create_directories(mine);
  fs::create_directories(other);
  for (const std::string& dir : {mine, other}) {
    std::ofstream(dir + "/TLSCORE.DAT") << "scores";
    std::ofstream(dir + "/TOLVANE.CFG") << "7\r\n3\r\nY\r\nC:\\SOMEWHERE\r\n";
  }
  PtyScreen::Options options = InDoor();
  options.cwd = mine;
  PtyScreen screen;
  Start(screen, options);
  screen.Type("ry");
  ASSERT_TRUE(screen.WaitFor([&](const PtyScreen&) { return !fs::exists(mine + "/TLSCORE.DAT"); },
                             kWait));
  EXPECT_TRUE(fs::exists(other + "/TLSCORE.DAT"));

  screen.Type("C");  // refused before the first question
  ASSERT_TRUE(screen.WaitForTextAnywhere("both answer", kWait)) << screen.Text();
  EXPECT_NE(screen.Text().find("Door and DOOR"), std::string::npos) << screen.Text();
  screen.Type("k");
  ASSERT_TRUE(screen.WaitForText(7, 16, "Exit and Save", kWait)) << screen.Text();
  screen.Type("x");
  EXPECT_EQ(ExitCode(screen), 0);
  for (const std::string& dir : {mine, other}) {
    EXPECT_FALSE(fs::exists(dir + "/TOLVANE.CTL")) << dir;
    EXPECT_FALSE(fs::exists(dir + "/CATEGORY")) << dir;
  }
  EXPECT_TRUE(fs::exists(other + "/TLSCORE.DAT"));
}

// Ctrl-C typed after names that each hold the screen for a pause still
// leaves at once, not after the pauses of the names before it.
TEST_F(Sysop, CtrlCJumpsTheKeysTypedBeforeIt) {
  Put("TOLVANE.CTL", "ctl\r\n");
  Put("TOLVANE.CFG", "10\r\n5\r\nY\r\n");
  PtyScreen screen;
  Start(screen, InDoor());
  screen.Type("a");
  ASSERT_TRUE(screen.WaitForTextAnywhere("ENTER=quit", kWait)) << screen.Text();
  screen.Type("NONE1\rNONE2\rNONE3\rNONE4\r\x03");
  int status = 0;
  // Four missing names would hold the screen for 6 s.
  ASSERT_TRUE(screen.WaitExit(2500, status)) << screen.Text();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255);
}

// A pipe under the name of a door file is named, never waited on: before,
// both tools blocked for ever before any screen, beyond Ctrl-C.
TEST_F(Sysop, APipeUnderADoorFileNameIsNamedNotWaitedOn) {
  ASSERT_EQ(mkfifo((door_ + "/TOLVANE.CFG").c_str(), 0644), 0);
  {
    PtyScreen screen;
    Start(screen, InDoor());
    EXPECT_TRUE(screen.WaitForText(1, 21, "TOLVANE.CFG cannot be read: it is not a plain file", kWait))
        << screen.Text();
    screen.Type("x");
    EXPECT_EQ(ExitCode(screen), 0);
  }
  PtyScreen screen;
  ASSERT_TRUE(screen.Start(TL_CONVERT_PATH, InDoor()));
  EXPECT_EQ(ExitCode(screen), 1);
  EXPECT_NE(screen.Text().find("it is not a plain file"), std::string::npos) << screen.Text();
}

}  // namespace
