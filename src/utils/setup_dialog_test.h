// What the setup dialog's tests share: the answers of a walk through it,
// the screen read back as words, a fixture with a door, and the checks of
// a door refused before the first question.
#ifndef TOLVANE_UTILS_SETUP_DIALOG_TEST_H_
#define TOLVANE_UTILS_SETUP_DIALOG_TEST_H_

#include <string>

#include <gtest/gtest.h>

#include "fake_terminal.h"
#include "temp_door.h"
#include "utils/main_menu.h"
#include "utils/setup_dialog.h"
#include "utils/utils_state.h"

namespace setup_dialog_test {

// The keys of one walk through the dialog, each answer a line.
struct Answers {
  std::string first = "Ann", last = "Smith", bbs = "The Board", port = "2";
  std::string mono = "n", bbs_type = "4", words = "10", loss = "5", show = "y";
  std::string Keys() const {
    std::string keys;
    for (const std::string* a : {&first, &last, &bbs, &port, &mono, &bbs_type, &words, &loss, &show})
      keys += *a + "\r";
    return keys;
  }
};

// The rows' text as words: each row without its trailing blanks, joined by
// one blank, so that a message broken between words reads as one.
inline std::string Words(int first_row, int last_row) {
  std::string text;
  for (int row = first_row; row <= last_row; ++row) {
    std::string line = RowText(row);
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) text += (text.empty() ? "" : " ") + line;
  }
  return text;
}

struct SetupDialogTest : ::testing::Test {
  explicit SetupDialogTest(const std::string& door_path = "DOOR") : door(door_path) {
    StartUtilities();
  }
  // Runs the dialog; true when it returned, false when it ran out of keys.
  bool Run(const std::string& keys) {
    terminal.Type(keys);
    try {
      SetupDialog();
      return true;
    } catch (const OutOfKeys&) {
      return false;
    }
  }
  std::string Line(const Line80& line) { return line.CStr(); }

  TempDoor door;
  FakeTerminal terminal;
};

// Runs the dialog in a door it must refuse before the first question, with
// an earlier pass's setup of the run (configured or not), and checks what
// every such refusal keeps: only the key back to the menu is taken, the
// message is in light red, nothing is asked, made or saved, and the
// screen says what X will save. Gives the screen's words from row 6 on,
// for what the refusal says.
inline std::string RefusedBeforeTheQuestions(const TempDoor& door, bool configured) {
  FakeTerminal terminal;
  StartUtilities();
  ConfiguredThisRun = configured;
  Control.SysopFirst = "SYSOPFIRST Old";
  Settings.CategoryDirectory = "C:\\OLD";
  door.Put("TLCAT.ARJ", "arj");
  terminal.Type("k" + Answers{}.Keys());
  SetupDialog();
  std::string screen = Words(6, 23);
  EXPECT_EQ(terminal.next_key_, 1u) << "only the key back to the menu is taken: " << screen;
  EXPECT_EQ(ColourAt(1, 7), kLightRed) << screen;
  EXPECT_EQ(screen.find("Enter"), std::string::npos) << "nothing is asked: " << screen;
  const char* outcome = configured ? "X saves the answers given before in this run"
                                   : "nothing is saved: X leaves TOLVANE.CTL and TOLVANE.CFG";
  EXPECT_NE(screen.find(outcome), std::string::npos) << screen;
  EXPECT_EQ(ConfiguredThisRun, configured) << screen;
  EXPECT_STREQ(Control.SysopFirst.CStr(), "SYSOPFIRST Old");
  EXPECT_STREQ(Settings.CategoryDirectory.CStr(), "C:\\OLD");
  EXPECT_FALSE(door.Exists("CATEGORY"));
  return screen;
}

}  // namespace setup_dialog_test

#endif  // TOLVANE_UTILS_SETUP_DIALOG_TEST_H_
