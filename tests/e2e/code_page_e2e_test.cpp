// The board's code page in the real TL-UTILS in a pseudo-terminal: with
// TOLVANE_CODEPAGE=865 a Nordic name typed in UTF-8 is stored in the code
// page's bytes and shown as typed, on the screen and on the last screen
// left in the terminal; under 437 the same keys are refused with the bell.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door_fixture.h"
#include "pty_screen.h"

namespace {

constexpr int kWait = 5000;
const std::string kBjorn = "Bj\xC3\xB8rn";  // "Bjørn" in UTF-8
const std::string kCent = "\xC2\xA2";       // "¢", byte 9Bh of code page 437

class CodePageE2e : public DoorFixture {
 protected:
  // Starts TL-UTILS in the door with the code page's variable (none for
  // "") and waits for its menu.
  void StartMenu(PtyScreen& screen, const std::string& code_page) {
    PtyScreen::Options options = InDoor();
    options.env.push_back(code_page.empty() ? "TOLVANE_CODEPAGE" : "TOLVANE_CODEPAGE=" + code_page);
    options.env.push_back("XDG_CONFIG_HOME=" + root_);  // no codepage file of the machine's
    ASSERT_TRUE(screen.Start(TL_UTILS_PATH, options));
    ASSERT_TRUE(screen.WaitForText(7, 16, "Exit and Save", kWait)) << screen.Text();
  }
  // Types the line and waits for the prompt that follows it.
  static void Answer(PtyScreen& screen, const std::string& line, int col, int row, const std::string& next) {
    screen.Type(line + "\r");
    ASSERT_TRUE(screen.WaitForText(col, row, next, kWait)) << screen.Text();
  }
};

int ExitCode(PtyScreen& screen) {
  int status = 0;
  if (!screen.WaitExit(kWait, status) || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The same keys under each code page: "Bjørn" and "¢" typed as the first
// name, then Ctrl-C; what the prompt showed, the bells, and the last screen
// that stays in the terminal.
TEST_F(CodePageE2e, TheSameKeysShownAsTheCodePageHoldsThem) {
  struct Case {
    const char* code_page;
    std::string shown;
    int bells;
  };
  for (const Case& c : {Case{"865", kBjorn, 1}, Case{"", "Bjrn" + kCent, 1}, Case{"437", "Bjrn" + kCent, 1}}) {
    SCOPED_TRACE(std::string("TOLVANE_CODEPAGE=") + c.code_page);
    PtyScreen screen;
    StartMenu(screen, c.code_page);
    screen.Type("c");
    ASSERT_TRUE(screen.WaitForText(20, 7, "Enter Sysop's First Name:", kWait)) << screen.Text();
    screen.Type(kBjorn + kCent);
    ASSERT_TRUE(screen.WaitFor([](const PtyScreen& s) { return s.bells() > 0; }, kWait));
    ASSERT_TRUE(screen.WaitForText(46, 7, c.shown, kWait)) << screen.Text();
    screen.Type("\x03");
    ASSERT_EQ(ExitCode(screen), 255);
    EXPECT_EQ(screen.bells(), c.bells);
    EXPECT_NE(screen.Text().find("Enter Sysop's First Name: " + c.shown + "^C\n"), std::string::npos)
        << screen.Text();
  }
}

// A whole setup with TOLVANE_CODEPAGE=865: the names' ø, Ø and å are the
// code page's bytes in TOLVANE.CTL.
TEST_F(CodePageE2e, ANordicSetupIsStoredInTheCodePagesBytes) {
  PtyScreen screen;
  StartMenu(screen, "865");
  screen.Type("c");
  ASSERT_TRUE(screen.WaitForText(20, 7, "Enter Sysop's First Name:", kWait)) << screen.Text();
  Answer(screen, kBjorn, 20, 9, "Enter Sysop's Last Name :");
  Answer(screen, "\xC3\x98" "deg\xC3\xA5rd", 20, 11, "Enter BBS Name           :");  // "Ødegård"
  Answer(screen, "S\xC3\xB8rlandet BBS", 20, 13, "Enter ComPort            :");  // "Sørlandet BBS"
  EXPECT_EQ(screen.Row(9), "                   Enter Sysop's Last Name : \xC3\x98" "deg\xC3\xA5rd");
  Answer(screen, "2", 20, 15, "Do you run in Mononchrome? (Y/N)");
  Answer(screen, "n", 15, 18, "Enter BBS Type:");
  Answer(screen, "4", 15, 7, "Words allowed per day?   :");
  Answer(screen, "10", 15, 9, "Point Loss for being hung:");
  Answer(screen, "5", 15, 11, "Show unguessed word if player loses? (Y/N):");
  screen.Type("y\r");
  ASSERT_TRUE(screen.WaitForText(7, 16, "Exit and Save", kWait)) << screen.Text();
  screen.Type("x");
  ASSERT_EQ(ExitCode(screen), 0) << screen.Text();
  EXPECT_EQ(screen.bells(), 0);
  const std::string names =
      "SYSOPFIRST Bj\x9Brn\r\nSYSOPLAST \x9D" "deg\x86rd\r\nBBSNAME S\x9Brlandet BBS\r\n";
  EXPECT_EQ(Get("TOLVANE.CTL").substr(0, names.size()), names);
}

}  // namespace
