// The setup dialog where only POSIX itself makes the case: a named pipe in
// place of the archive, and a namesake of the door's directory that
// differs from it only in case.
#include "utils/setup_dialog.h"

#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "fake_terminal.h"
#include "setup_dialog_test.h"
#include "temp_door.h"
#include "utils/utils_state.h"

namespace {

using namespace setup_dialog_test;

// An archive that is there but cannot be copied is no missing archive: the
// failure is said in light red, an earlier copy stays as it was, and the
// answers are kept.
TEST_F(SetupDialogTest, AnArchiveThatCannotBeCopiedIsReported) {
  ASSERT_EQ(mkfifo(door.Path("TLCAT.ARJ").c_str(), 0644), 0);
  door.MakeDir("CATEGORY");
  door.Put("CATEGORY/TLCAT.ARJ", "an earlier copy");
  Answers a;
  ASSERT_TRUE(Run(a.Keys() + "k"));
  std::string said = Words(15, 18);
  EXPECT_NE(said.find("TLCAT.ARJ could not be copied"), std::string::npos) << said;
  EXPECT_NE(said.find("it is not a plain file"), std::string::npos) << said;
  EXPECT_EQ(ColourAt(1, 15), 12);
  EXPECT_EQ(door.Get("CATEGORY/TLCAT.ARJ"), "an earlier copy");
  EXPECT_TRUE(ConfiguredThisRun);
  EXPECT_TRUE(door.Temporaries().empty());
}

// A door's directory that a namesake beside it (DOOR beside Door) makes
// ambiguous to the door is never stored: refused before the first question
// as every path the door could not use, and nothing is made in either.
TEST(SetupRefusals, ANamesakeOfTheDoor) {
  for (bool configured : {false, true}) {
    SCOPED_TRACE(configured ? "configured before" : "not configured");
    TempDoor door("Door");
    door.MakeDir("../DOOR");
    std::string screen = RefusedBeforeTheQuestions(door, configured);
    EXPECT_NE(screen.find("Door and DOOR both answer"), std::string::npos) << screen;
    EXPECT_FALSE(door.Exists("../DOOR/CATEGORY"));
  }
}

// A namesake made while the questions are answered is caught where the
// directory is read again, before anything is made: the answers of this
// pass are not saved.
TEST(SetupRefusals, ANamesakeMadeMeanwhile) {
  struct NamesakeAtSecondKey : FakeTerminal {
    const TempDoor* door = nullptr;
    int NextKey() override {
      if (next_key_ == 1) door->MakeDir("../DOOR");
      return FakeTerminal::NextKey();
    }
  };
  TempDoor door("Door");
  NamesakeAtSecondKey terminal;
  terminal.door = &door;
  StartUtilities();
  terminal.Type(Answers{}.Keys() + "k");
  SetupDialog();
  EXPECT_EQ(terminal.next_key_, terminal.keys_.size());
  std::string said = Words(13, 20);
  EXPECT_NE(said.find("Door and DOOR both answer"), std::string::npos) << said;
  EXPECT_NE(said.find("Your answers are not saved"), std::string::npos) << said;
  EXPECT_EQ(ColourAt(1, 13), kLightRed);
  EXPECT_FALSE(ConfiguredThisRun);
  EXPECT_FALSE(door.Exists("CATEGORY"));
  EXPECT_FALSE(door.Exists("../DOOR/CATEGORY"));
}

}  // namespace
