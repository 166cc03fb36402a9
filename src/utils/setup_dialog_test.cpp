// The setup dialog driven with scripted keys against the screen model, on
// any disk (setup_dialog_posix_test.cpp has what needs POSIX itself).
#include "utils/setup_dialog.h"

#include <gtest/gtest.h>

#include "fake_terminal.h"
#include "platform/dos_host.h"
#include "setup_dialog_test.h"
#include "temp_door.h"
#include "utils/main_menu.h"
#include "utils/utils_state.h"

namespace {

using namespace setup_dialog_test;

TEST_F(SetupDialogTest, HeaderArtAndNote) {
  Run("");
  EXPECT_EQ(TheScreen().At(1, 1).glyph, 218);
  EXPECT_EQ(TheScreen().At(80, 5).glyph, 217);
  EXPECT_EQ(ColourAt(1, 5), 9);
  const std::string art[3] = {
      "\xD6\xC4\xB7\xD6\xC4\xB7\xD6\xB7\xD6\xD6\xC4\xB7\xD6\xD6\xC4\xB7\xD6 "
      "\xD6\xD6\xC4\xB7\xD6\xC4\xB7\xC4\xD2\xC4\xD6\xD6\xC4\xB7\xD6\xB7\xD6",
      "\xBA  \xBA \xBA\xBA\xBA\xBA\xC7\xC4 \xBA\xBA\xC4\xB7\xBA \xBA\xC7\xD2\xBD\xC7\xC4\xB6 "
      "\xBA \xBA\xBA \xBA\xBA\xBA\xBA",
      "\xD3\xC4\xBD\xD3\xC4\xBD\xD3\xD3\xBD\xD3  \xD3\xD3\xC4\xBD\xD3\xC4\xBD\xD3\xD3\xC4\xBD "
      "\xBD \xD3 \xD3\xD3\xC4\xBD\xD3\xD3\xBD"};
  const int colours[3] = {11, 3, 9};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(TextAt(3, 2 + i, 35), art[i]) << i;
    EXPECT_TRUE(ColourRun(3, 2 + i, 35, colours[i])) << i;
    EXPECT_EQ(TextAt(38, 2 + i, 2), "  ");
  }
  EXPECT_EQ(TextAt(40, 2, 37), "Please  fill  out  all the  necessary");
  EXPECT_EQ(TextAt(40, 3, 37), "information   that  applies  to  your");
  EXPECT_EQ(TextAt(40, 4, 37), "BBS Software and your specifications.");
  EXPECT_TRUE(ColourRun(40, 4, 37, 15));
  EXPECT_EQ(TextAt(77, 3, 3), "   ");
}

// A display without line pieces gets the title in ASCII, in the same rows
// and colours; the note stays where it was.
TEST_F(SetupDialogTest, HeaderInAsciiWhereNoLinePiecesShow) {
  terminal.line_pieces_ = false;
  Run("");
  const std::string art[3] = {" _ _     _    __    _  _ ___  _    ",
                              "/ / \\|\\||_ | / _| ||_)|_| | |/ \\|\\|",
                              "\\_\\_/| ||  | \\_|\\_/| \\| | | |\\_/| |"};
  const int colours[3] = {kLightCyan, kCyan, kLightBlue};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(TextAt(3, 2 + i, 37), art[i] + "  ") << i;
    EXPECT_TRUE(ColourRun(3, 2 + i, 35, colours[i])) << i;
  }
  EXPECT_EQ(TextAt(40, 2, 37), "Please  fill  out  all the  necessary");
  EXPECT_EQ(TextAt(40, 4, 37), "BBS Software and your specifications.");
}

TEST_F(SetupDialogTest, FirstPagePromptsAtTheirPlaces) {
  Answers a;
  Run(a.first + "\r" + a.last + "\r" + a.bbs + "\r" + a.port + "\r");
  EXPECT_TRUE(ConfiguredThisRun);
  struct Prompt {
    int column, row;
    std::string text;
  };
  const Prompt prompts[] = {
      {20, 7, "Enter Sysop's First Name: "}, {20, 9, "Enter Sysop's Last Name : "},
      {20, 11, "Enter BBS Name           : "}, {20, 13, "Enter ComPort            : "},
      {20, 15, "Do you run in Mononchrome? (Y/N) "},
  };
  for (const Prompt& p : prompts) {
    EXPECT_EQ(TextAt(p.column, p.row, p.text.size()), p.text);
    EXPECT_TRUE(ColourRun(p.column, p.row, p.text.size(), 15)) << p.row;
  }
  EXPECT_EQ(TextAt(46, 7, 3), "Ann");
  EXPECT_TRUE(ColourRun(46, 7, 3, 3));
  EXPECT_EQ(TextAt(47, 11, 9), "The Board");
  EXPECT_EQ(TextAt(47, 13, 1), "2");
  EXPECT_EQ(WhereX(), 53);
  EXPECT_EQ(WhereY(), 15);
}

TEST_F(SetupDialogTest, WholeWalkFillsLinesSettingsDirectoryAndArchive) {
  door.Put("TLCAT.ARJ", std::string(3000, 'A'));
  Answers a;
  ASSERT_TRUE(Run(a.Keys()));
  EXPECT_EQ(Line(Control.SysopFirst), "SYSOPFIRST Ann");
  EXPECT_EQ(Line(Control.SysopLast), "SYSOPLAST Smith");
  EXPECT_EQ(Line(Control.BbsName), "BBSNAME The Board");
  EXPECT_EQ(Line(Control.ComPort), "COMPORT 2");
  EXPECT_EQ(Line(Control.Mono), ";MONO");
  EXPECT_EQ(Line(Control.BbsType), "BBSTYPE WWIV");
  EXPECT_EQ(Settings.WordsPerDay, 10);
  EXPECT_EQ(Settings.PointLoss, 5);
  EXPECT_EQ(Settings.ShowWord, 'Y');
  EXPECT_EQ(Line(Settings.CategoryDirectory), "C:\\DOOR\\CATEGORY");
  EXPECT_EQ(door.Get("CATEGORY/TLCAT.ARJ"), std::string(3000, 'A'));

  EXPECT_EQ(TextAt(15, 7, 27), "Words allowed per day?   : ");
  EXPECT_EQ(TextAt(42, 7, 2), "10");
  EXPECT_EQ(TextAt(15, 9, 27), "Point Loss for being hung: ");
  EXPECT_EQ(TextAt(15, 11, 44), "Show unguessed word if player loses? (Y/N): ");
  EXPECT_EQ(TextAt(59, 11, 1), "y");
  EXPECT_EQ(TextAt(15, 13, 25), "Creating C:\\DOOR\\CATEGORY");
  EXPECT_TRUE(ColourRun(15, 13, 9, 15));
  EXPECT_TRUE(ColourRun(24, 13, 16, 11));
  EXPECT_EQ(TextAt(12, 15, 46), "Copying Category Archive to New Directory. . .");
  EXPECT_TRUE(ColourRun(12, 15, 46, 15));
  EXPECT_EQ(terminal.events_, (std::vector<FakeTerminal::Event>{{"pause", 750}}));
  for (int row : {6, 8, 10, 12, 16, 17, 18, 19, 20, 21, 22, 23})
    EXPECT_EQ(RowText(row), std::string(80, ' ')) << "row " << row << " is left over";
  EXPECT_EQ(TextAt(3, 2, 3), "\xD6\xC4\xB7") << "the header stays";
}

TEST_F(SetupDialogTest, LongAnswersAreCutAndTheRestDropped) {
  Answers a;
  a.first = std::string(75, 'f');
  a.last = std::string(85, 'l');  // the five past 80 never reach the next question
  a.bbs = "";
  ASSERT_TRUE(Run(a.Keys()));
  EXPECT_EQ(Line(Control.SysopFirst), "SYSOPFIRST " + std::string(69, 'f'));
  EXPECT_EQ(Control.SysopFirst.length, 80);
  EXPECT_EQ(Line(Control.SysopLast), "SYSOPLAST " + std::string(70, 'l'));
  EXPECT_EQ(Line(Control.BbsName), "BBSNAME ");
}

TEST_F(SetupDialogTest, YesNoQuestionsAskAgainInPlace) {
  Answers a;
  a.mono = "\r \ry\rnever mind";  // empty, a blank, then y: MONO
  a.show = "x\rN";
  ASSERT_TRUE(Run(a.Keys()));
  EXPECT_EQ(Line(Control.Mono), "MONO");
  EXPECT_EQ(Settings.ShowWord, 'N');
}

TEST_F(SetupDialogTest, BbsTypeTableAndLoop) {
  const char* lines[10] = {"BBSTYPE SPITFIRE", "BBSTYPE QUICK", "BBSTYPE QUICK",   "BBSTYPE RBBS",
                           "BBSTYPE WWIV",     "BBSTYPE PHOENIX", "BBSTYPE WILDCAT", "BBSTYPE PCB12",
                           "BBSTYPE PCB14",    "BBSTYPE DOORSYS"};
  for (int n = 0; n <= 9; ++n) {
    Answers a;
    a.bbs_type = std::to_string(n);
    ASSERT_TRUE(Run(a.Keys()));
    EXPECT_EQ(Line(Control.BbsType), lines[n]) << n;
  }
  Answers a;
  a.bbs_type = "  7 and more";
  ASSERT_TRUE(Run(a.Keys()));
  EXPECT_EQ(Line(Control.BbsType), "BBSTYPE PCB12");
}

TEST_F(SetupDialogTest, BbsTypeMenuAndPromptColours) {
  Answers a;
  EXPECT_FALSE(Run(a.first + "\r" + a.last + "\r" + a.bbs + "\r" + a.port + "\r" + a.mono + "\r"));
  EXPECT_EQ(TextAt(15, 7, 16), "1 - RemoteAccess");
  EXPECT_EQ(TextAt(15, 15, 43), "9 - DOOR.SYS format (Tag, WildCat 3.0, etc)");
  EXPECT_EQ(TextAt(15, 16, 12), "0 - SpitFire");
  EXPECT_EQ(RowText(13).substr(30), std::string(50, ' ')) << "first page gone";
  EXPECT_EQ(TextAt(15, 18, 16), "Enter BBS Type: ");
  EXPECT_TRUE(ColourRun(15, 18, 16, 15)) << "white the first time";
  // 10 and -1 are refused: the prompt comes back at the same place, now
  // in cyan.
  FakeTerminal again;
  again.Type(a.first + "\r" + a.last + "\r" + a.bbs + "\r" + a.port + "\r" + a.mono + "\r10\r-1\r");
  EXPECT_THROW(SetupDialog(), OutOfKeys);
  EXPECT_EQ(TextAt(15, 18, 16), "Enter BBS Type: ");
  EXPECT_TRUE(ColourRun(15, 18, 16, 3)) << "cyan when asked again";
  EXPECT_EQ(WhereX(), 31);
  EXPECT_EQ(WhereY(), 18);
}

TEST_F(SetupDialogTest, NumbersOutOfRangeAskAgain) {
  Answers a;
  a.words = "lots\r32768\r\r  -7";  // refused twice, an empty line, then -7
  a.loss = "-32768";
  ASSERT_TRUE(Run(a.Keys()));
  EXPECT_EQ(Settings.WordsPerDay, -7);
  EXPECT_EQ(Settings.PointLoss, -32768);
}

TEST_F(SetupDialogTest, WithoutArchiveNoMessageAndNoPause) {
  Answers a;
  ASSERT_TRUE(Run(a.Keys()));
  EXPECT_TRUE(door.Exists("CATEGORY"));
  EXPECT_EQ(Line(Settings.CategoryDirectory), "C:\\DOOR\\CATEGORY");
  EXPECT_EQ(RowText(15), std::string(80, ' '));
  EXPECT_TRUE(terminal.events_.empty());
}

TEST_F(SetupDialogTest, ExistingCategoryDirectoryIsUsed) {
  door.MakeDir("category");
  door.Put("category/TOLVANE.CAT", "keep");
  door.Put("TLCAT.ARJ", "arj");
  Answers a;
  ASSERT_TRUE(Run(a.Keys()));
  EXPECT_EQ(door.Get("category/TLCAT.ARJ"), "arj");
  EXPECT_EQ(door.Get("category/TOLVANE.CAT"), "keep");
  EXPECT_EQ(TextAt(12, 15, 7), "Copying");
}

TEST_F(SetupDialogTest, DirectoryThatCannotBeMadeLeavesNothingToSave) {
  door.Put("CATEGORY", "a file in the way");
  door.Put("TLCAT.ARJ", "arj");
  Answers a;
  ASSERT_TRUE(Run(a.Keys() + "k"));  // the key that returns to the menu
  EXPECT_EQ(TextAt(1, 15, 36), "Cannot make the category directory: ");
  EXPECT_EQ(ColourAt(1, 15), 12);
  EXPECT_NE(Words(15, 17).find("are not saved"), std::string::npos) << Words(15, 17);
  EXPECT_EQ(door.Get("CATEGORY"), "a file in the way");
  EXPECT_FALSE(ConfiguredThisRun) << "X must not store a directory that is not there";
  EXPECT_TRUE(terminal.events_.empty());
}

// "Press any key" takes a function key whole: its scan code is not left
// over for the menu to take as a choice.
TEST_F(SetupDialogTest, AnyKeyTakesAFunctionKeyWhole) {
  door.Put("CATEGORY", "a file in the way");
  Answers a;
  terminal.Type(a.Keys());
  terminal.TypeKey(kExtendedKey + scan::kF10);
  terminal.Type("z");
  SetupDialog();
  EXPECT_EQ(ReadKey(), 'z');
}

// A number refused is blanked before the question comes again, so that the
// screen never shows digits of an answer that was not kept.
TEST_F(SetupDialogTest, ANumberAskedAgainShowsOnlyTheNewAnswer) {
  Answers a;
  a.words = "99999\r5";
  ASSERT_TRUE(Run(a.Keys()));
  EXPECT_EQ(Settings.WordsPerDay, 5);
  EXPECT_EQ(TextAt(42, 7, 6), "5     ");
}

// Without a drive map the path shown holds only if the emulator mounts /
// as C:; a note below it says so, in rows that neither the copy message
// nor a failure's message uses. The places of the page stay.
TEST(SetupDrivesAssumed, ANoteBelowThePath) {
  struct Assumed {
    Assumed() { dos::SetDrivesAssumed(true); }
    ~Assumed() { dos::SetDrivesAssumed(false); }
  } assumed;
  const std::string note[3] = {
      "No drive map is set: C: stands for /, so the door finds the path",
      "above only if its DOS emulator mounts / as C:. Map the drives as",
      "the emulator does: tl-utils --drives and man tl-utils tell how."};
  struct Case {
    const char* what;
    bool copies;  // TLCAT.ARJ is there and CATEGORY can be made
  };
  for (const Case& c : {Case{"copied", true}, Case{"failed", false}}) {
    TempDoor door;
    FakeTerminal terminal;
    StartUtilities();
    if (c.copies) {
      door.Put("TLCAT.ARJ", "arj");
    } else {
      door.Put("CATEGORY", "a file in the way");
    }
    terminal.Type(Answers{}.Keys() + "k");
    SetupDialog();
    EXPECT_EQ(TextAt(15, 13, 25), "Creating C:\\DOOR\\CATEGORY") << c.what;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(RowText(21 + i), std::string(14, ' ') + note[i] + std::string(66 - note[i].size(), ' '))
          << c.what;
      EXPECT_TRUE(ColourRun(15, 21 + i, note[i].size(), kWhite)) << c.what;
    }
    EXPECT_EQ(RowText(14), std::string(80, ' ')) << c.what;
    if (c.copies) {
      EXPECT_EQ(TextAt(12, 15, 46), "Copying Category Archive to New Directory. . .");
      EXPECT_EQ(terminal.events_, (std::vector<FakeTerminal::Event>{{"pause", 750}}));
      for (int row = 16; row <= 20; ++row) EXPECT_EQ(RowText(row), std::string(80, ' ')) << row;
    } else {
      EXPECT_EQ(TextAt(1, 15, 36), "Cannot make the category directory: ");
      std::string said = Words(15, 20);
      EXPECT_NE(said.find("Press any key to return to the menu."), std::string::npos) << said;
      EXPECT_EQ(said.find("drive map"), std::string::npos) << "no overlap: " << said;
    }
  }
}

// A refused number is blanked on every row its input reached: an answer
// that ran onto the next row, or one typed below after empty lines. The
// header, the other question and its answer stay, also an answer that empty
// lines had moved below the next prompt. Checked on the page as it stands at
// the show-word question, cell by cell.
TEST(SetupNumbers, ARefusedAnswerLeavesNoRowBehind) {
  const std::string kWords = "Words allowed per day?   : ", kLoss = "Point Loss for being hung: ";
  struct Case {
    std::string words, loss;   // the keys typed at each question
    std::string kept_words;    // the answers as they stand after the page
    std::string kept_loss;
    int words_row = 7;         // where the words answer stands: (42,7) or (1,row)
  };
  const Case cases[] = {
      {std::string(50, '9') + "\r12", "3", "12", "3"},      // ran onto row 8
      {"\rlots\r12", "3", "12", "3"},                       // typed on row 8
      {"\r\r" + std::string(85, 'x') + "\r12", "3", "12", "3"},  // rows 9 and 10
      {"\r\r\r\r" + std::string(130, '7') + "\r12", "3", "12", "3"},  // rows 11 to 12
      {"12", std::string(45, '-') + "\r-3", "12", "-3"},      // ran onto row 10
      {"12", "\r\rno\r-3", "12", "-3"},                     // typed on row 11
      {"12", "99999\r\r40000\r-3", "12", "-3"},             // twice, the second on row 10
      {"\r\r\r12", "\r\rno\r-3", "12", "-3", 10},             // passes the answer on row 10
      {"\r\r\r12", "\r" + std::string(90, 'z') + "\r-3", "", "-3", 10},  // types over it
  };
  std::string header[5];
  for (const Case& c : cases) {
    TempDoor door;
    FakeTerminal terminal;
    StartUtilities();
    terminal.Type("Ann\rSmith\rThe Board\r2\rn\r4\r" + c.words + "\r" + c.loss + "\r");
    EXPECT_THROW(SetupDialog(), OutOfKeys);  // it waits at the show-word question
    auto row_of = [](const std::string& prompt, const std::string& answer) {
      std::string row = std::string(14, ' ') + prompt + answer;
      return row + std::string(80 - row.size(), ' ');
    };
    std::string expected[24];
    for (std::string& row : expected) row = std::string(80, ' ');
    expected[7] = row_of(kWords, c.words_row == 7 ? c.kept_words : "");
    if (c.words_row != 7)
      expected[c.words_row] = c.kept_words + std::string(80 - c.kept_words.size(), ' ');
    expected[9] = row_of(kLoss, c.kept_loss);
    expected[11] = row_of("Show unguessed word if player loses? (Y/N): ", "");
    auto shown = [](std::string keys) {
      for (size_t at = keys.find('\r'); at != std::string::npos; at = keys.find('\r', at))
        keys.replace(at, 1, "\\r");
      return keys;
    };
    for (int row = 6; row <= 23; ++row)
      EXPECT_EQ(RowText(row), expected[row])
          << "row " << row << ", words " << shown(c.words) << ", loss " << shown(c.loss);
    for (int row = 1; row <= 5; ++row) {
      if (header[row - 1].empty()) header[row - 1] = RowText(row);
      EXPECT_EQ(RowText(row), header[row - 1]) << "header row " << row;
    }
    if (c.words_row == 7) {
      EXPECT_TRUE(ColourRun(42, 7, c.kept_words.size(), kCyan));
    }
    EXPECT_TRUE(ColourRun(15, 9, kLoss.size(), kWhite));
  }
}

// Category directories the door could not open are never stored. They are
// refused before the first question: nothing is asked, made or saved, and
// the setup of the run stays as it was (X saves the answers of an earlier
// pass, or nothing). The screen tells how a drive map gives a path the
// door can use. (A namesake that the door could not tell from its
// directory is refused alike, on a disk that tells names apart by case:
// setup_dialog_posix_test.cpp.)
TEST(SetupRefusals, PathsTheDoorCannotUse) {
  struct Case {
    std::string door, says;
  };
  const Case cases[] = {
      {"MY DOORS/DOOR", "\"MY DOORS\" in its path is no DOS name"},
      {"TOLVANEDOOR/X", "\"TOLVANEDOOR\" in its path is no DOS name"},
  };
  for (const Case& c : cases)
    for (bool configured : {false, true}) {
      SCOPED_TRACE(c.door + (configured ? ", configured before" : ""));
      TempDoor door(c.door);
      std::string screen = RefusedBeforeTheQuestions(door, configured);
      EXPECT_NE(screen.find(c.says), std::string::npos) << c.door << ": " << screen;
      EXPECT_NE(screen.find("TOLVANE_DRIVES"), std::string::npos) << c.door << ": " << screen;
    }
}

struct SetupAtRoot : SetupDialogTest {
  SetupAtRoot() : SetupDialogTest("") {}
};

TEST_F(SetupAtRoot, NamesAreJoinedWithoutDoubledBackslash) {
  door.Put("TLCAT.ARJ", "arj");
  Answers a;
  ASSERT_TRUE(Run(a.Keys()));
  EXPECT_EQ(Line(Settings.CategoryDirectory), "C:\\CATEGORY");
  EXPECT_EQ(door.Get("CATEGORY/TLCAT.ARJ"), "arj");
}

// C:\ and 68 more characters in DOS names: with "\CATEGORY" that is 80.
std::string LongDoor(int last_length) {
  std::string path;
  for (char c = 'A'; c <= 'G'; ++c) path += std::string(8, c) + "/";
  return path + std::string(last_length, 'H');
}

struct SetupInLongPath : SetupDialogTest {
  SetupInLongPath() : SetupDialogTest(LongDoor(5)) {}
};

TEST_F(SetupInLongPath, EightyCharactersFitEightyOneDoNot) {
  Answers a;
  ASSERT_TRUE(Run(a.Keys()));
  EXPECT_EQ(Settings.CategoryDirectory.length, 80);
  EXPECT_TRUE(door.Exists("CATEGORY"));

  TempDoor longer(LongDoor(6));
  FakeTerminal terminal2;
  StartUtilities();
  Settings.CategoryDirectory = "C:\\OLD";
  terminal2.Type("k" + a.Keys());
  SetupDialog();
  EXPECT_EQ(terminal2.next_key_, 1u) << "refused before the first question";
  EXPECT_EQ(TextAt(1, 7, 28), "The door's path is too long:");
  EXPECT_EQ(ColourAt(1, 7), 12);
  EXPECT_EQ(Line(Settings.CategoryDirectory), "C:\\OLD") << "no cut name is stored";
  EXPECT_FALSE(longer.Exists("CATEGORY"));
}

}  // namespace
