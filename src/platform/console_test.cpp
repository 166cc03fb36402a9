// The console's screen rules and its four kinds of keyboard input.
#include "platform/console.h"

#include <gtest/gtest.h>

#include "fake_terminal.h"

namespace {

TEST(ConsoleScreen, WritingWrapsAtColumn80AndScrollsOnRow25) {
  FakeTerminal terminal;
  // A character put in column 80 moves the text position to column 1 of the next row: 'a' ends row
  // 1 and 'b' starts row 2, leaving the position at 2,2.
  GotoXY(80, 1);
  WriteText("ab");
  EXPECT_EQ(TextAt(80, 1, 1), "a");
  EXPECT_EQ(TextAt(1, 2, 1), "b");
  EXPECT_EQ(WhereX(), 2);
  EXPECT_EQ(WhereY(), 2);

  GotoXY(1, 1);
  WriteText("top");
  GotoXY(80, 25);
  SetTextColor(14);
  // Row 1 ("top" and 'a') goes off the top, row 2's 'b' becomes row 1, 'z' ends on row 24, and the
  // position is column 1 of the blank row 25.
  WriteChar('z');  // the last cell: the screen moves up one row
  EXPECT_EQ(TextAt(1, 1, 1), "b");
  EXPECT_EQ(TextAt(80, 24, 1), "z");
  EXPECT_EQ(RowText(25), std::string(80, ' '));
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 25);

  // The row holding 'z' moves up once more, from 24 to 23.
  WriteLineEnd();  // a line end on row 25 scrolls too
  EXPECT_EQ(TextAt(80, 23, 1), "z");
}

TEST(ConsoleScreen, ClearFillsWithCurrentColoursAndHomes) {
  FakeTerminal terminal;
  WriteText("junk");
  SetTextColor(3);
  SetTextBackground(1);
  ClearScreen();
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(RowText(row), std::string(80, ' '));
    // The attribute holds the background in the high four bits and the foreground in the low four:
    // background 1 and foreground 3 give 13h.
    EXPECT_EQ(TheScreen().At(40, row).attribute, 0x13);
  }
}

TEST(ConsoleScreen, WriteNumberHasNoBlanksOrLeadingZeros) {
  FakeTerminal terminal;
  // For -32768 the magnitude is taken by unsigned negation; its digits are gathered lowest first
  // and written in reverse after the sign.
  WriteNumber(-32768);
  WriteChar('|');
  WriteNumber(0);
  WriteChar('|');
  WriteNumber(7);
  EXPECT_EQ(TextAt(1, 1, 10), "-32768|0|7");
}

TEST(ConsoleKeys, ExtendedKeyArrivesAsZeroThenScanCode) {
  FakeTerminal terminal;
  terminal.TypeKey(kExtendedKey + scan::kF1);
  terminal.Type("x");
  // The second ReadKey gives the scan code kept from the first call without asking the terminal
  // for a key.
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), scan::kF1);
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(RowText(1), std::string(80, ' ')) << "ReadKey does not echo";
}

TEST(ConsoleKeys, CtrlCWritesCaretCAndEndsWith255) {
  FakeTerminal terminal;
  GotoXY(5, 3);
  terminal.TypeKey(kBreakKey);
  try {
    ReadKey();
    FAIL() << "the program should have ended";
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.exit_code, 255);
  }
  // "^C" is written at the text position, and the line end after it leaves the position at 1,4.
  EXPECT_EQ(TextAt(5, 3, 2), "^C");
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 4);
}

// The terminal only reports what it saw; the console decides: a new display
// size shows the screen again and the key is still waited for, and the
// host's request to end ends the program as it asks, with or without a
// failure's message, from a key read or a look for Ctrl-C.
TEST(ConsoleKeys, TheConsoleAnswersWhatTheTerminalReports) {
  {
    FakeTerminal terminal;
    terminal.TypeKey(kResizedKey);
    terminal.TypeKey(kResizedKey);
    terminal.Type("k");
    EXPECT_EQ(ReadKey(), 'k');
    // NextKeyOrBreak shows the screen before each NextKey: once for each size change and once for
    // 'k', three times in all.
    EXPECT_EQ(terminal.shows_, 3) << "shown before each look for a key";
  }
  struct Case {
    const char* what;
    EndRequest request;
    bool while_working;  // found by CheckBreak rather than by a key read
    std::string red;     // the message on the screen in light red
  };
  // A request with no message ends the program with its own exit code; one with a message goes
  // through FailAndHalt, which writes it in light red and ends with exit code 1.
  const Case cases[] = {
      {"a signal", {128 + 15, nullptr}, false, ""},
      {"a signal while working", {128 + 1, nullptr}, true, ""},
      {"the keys ran out", {1, "tl-utils: end of input"}, false, "tl-utils: end of input"},
  };
  for (const Case& c : cases) {
    FakeTerminal terminal;
    terminal.end_request_ = c.request;
    terminal.TypeKey(kEndKey);
    // "menu" fills row 1, so a failure's message goes to row 2.
    WriteText("menu");
    try {
      if (c.while_working) {
        EXPECT_TRUE(BreakRequested()) << c.what;
        CheckBreak();
      } else {
        ReadKey();
      }
      FAIL() << c.what << ": the program should have ended";
    } catch (const ProgramEnded& end) {
      EXPECT_EQ(end.exit_code, c.request.exit_code) << c.what;
      EXPECT_EQ(end.message, c.red) << c.what;
    }
    // Only kBreakKey writes "^C"; the host's request leaves the cells after "menu" blank.
    EXPECT_EQ(TextAt(5, 1, 2), "  ") << c.what << ": no ^C";
    EXPECT_EQ(TextAt(1, 2, c.red.size() + 1), c.red + " ") << c.what;
    if (!c.red.empty()) {
      // 12 is kLightRed on black, the attribute FailAndHalt writes with.
      EXPECT_TRUE(ColourRun(1, 2, static_cast<int>(c.red.size()), 12)) << c.what;
    }
  }
}

TEST(ConsoleLineEditor, EditsEchoesAndEndsTheLine) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::string line;
  };
  const Case cases[] = {
      {"plain", {'a', 'b', 13}, "ab"},
      {"backspace erases the last", {'a', 'b', 8, 'c', 13}, "ac"},
      {"backspace on empty line", {8, 8, 'x', 13}, "x"},
      {"esc erases the whole line", {'a', 'b', 27, 'c', 13}, "c"},
      {"extended keys are ignored", {'a', kExtendedKey + scan::kLeft, 'b', 13}, "ab"},
  };
  for (const Case& c : cases) {
    FakeTerminal terminal;
    GotoXY(10, 4);
    SetTextColor(3);
    for (int key : c.keys) terminal.TypeKey(key);
    ShortString<255> line;
    ReadLine(line);
    EXPECT_EQ(std::string(line.CStr()), c.line) << c.name;
    // Backspace and Esc write blanks over the cells they erase, so the row shows just the final
    // line.
    EXPECT_EQ(TextAt(10, 4, 5), (c.line + "     ").substr(0, 5)) << c.name << ": echo";
    EXPECT_EQ(ColourAt(10, 4), 3) << c.name;
    EXPECT_EQ(WhereX(), 1) << c.name;
    // Enter ends the line with a line end: column 1 of row 5.
    EXPECT_EQ(WhereY(), 5) << c.name;
  }
}

// Characters code page 437 cannot hold (kRefusedKey): the line editor rings
// the alert and takes nothing, ReadKey waits for the next key.
TEST(ConsoleKeys, RefusedCharactersAreNeverTaken) {
  FakeTerminal terminal;
  GotoXY(10, 4);
  // The first kRefusedKey rings the alert inside ReadLine; the one after Enter is passed over by
  // ReadKey's loop without a sound.
  for (int key : std::vector<int>{'a', kRefusedKey, 'b', 13, kRefusedKey, 'x'}) terminal.TypeKey(key);
  ShortString<255> line;
  ReadLine(line);
  EXPECT_EQ(std::string(line.CStr()), "ab");
  EXPECT_EQ(TextAt(10, 4, 3), "ab ");
  EXPECT_EQ(terminal.events_, (std::vector<FakeTerminal::Event>{
                                  {"tone", 800}, {"pause", 150}, {"tone", 600}, {"pause", 100}, {"tone", 0}}));
  terminal.events_.clear();
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_TRUE(terminal.events_.empty());
}

// Only 126 characters are appended; the other four are ignored until Enter.
TEST(ConsoleLineEditor, TakesAtMost126Characters) {
  FakeTerminal terminal;
  terminal.TypeLine(std::string(130, 'q'));
  ShortString<255> line;
  ReadLine(line);
  EXPECT_EQ(line.length, 126);
  // Written from 1,1, 80 characters fill row 1 and 46 go on row 2; Enter moves to row 3.
  EXPECT_EQ(WhereY(), 3) << "126 echoed characters span two rows";
}

TEST(ConsoleInput, TextLineKeepsFieldMaximumAndDropsTheRest) {
  FakeTerminal terminal;
  // ReadLine keeps all 104 characters, as that is under 126; AssignCut then cuts them to the
  // field's 80.
  terminal.TypeLine("  Mixed Case  " + std::string(90, 'x'));
  terminal.TypeLine("next");
  ShortString<80> text;
  ReadText(text);
  EXPECT_EQ(text.length, 80);
  EXPECT_EQ(std::string(text.CStr(), 14), "  Mixed Case  ");
  ReadText(text);
  EXPECT_EQ(std::string(text.CStr()), "next");
}

TEST(ConsoleInput, CharacterIsFirstOfLineOrLineEnd) {
  FakeTerminal terminal;
  terminal.TypeLine("yes please");
  terminal.TypeLine("");
  terminal.TypeLine(" n");
  EXPECT_EQ(ReadCharacter(), 'y');
  EXPECT_EQ(ReadCharacter(), 13);
  EXPECT_EQ(ReadCharacter(), ' ');
}

TEST(ConsoleInput, WholeNumbers) {
  struct Case {
    std::string typed;
    bool ok;
    long value;
    int rows_used;  // rows the input took, Enter included
  };
  // A number ends at the first blank, so "7 and more" gives 7. Each Enter takes a row, so the
  // blank lines before 5 make 3 rows. A word of more than nine digits is refused: once the
  // magnitude has passed 99999999, the next digit gives false.
  const Case cases[] = {
      {"42\r", true, 42, 1},
      {"   -17\r", true, -17, 1},
      {"+8\r", true, 8, 1},
      {"7 and more\r", true, 7, 1},
      {"\r  \r5\r", true, 5, 3},  // empty and blank lines are skipped
      {"12x\r", false, 0, 1},
      {"-\r", false, 0, 1},
      {"seven\r", false, 0, 1},
      {"99999999999\r", false, 0, 1},
  };
  for (const Case& c : cases) {
    FakeTerminal terminal;
    GotoXY(31, 18);
    terminal.Type(c.typed);
    long value = 0;
    EXPECT_EQ(ReadWholeNumber(value), c.ok) << c.typed;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.typed;
    }
    EXPECT_EQ(WhereY(), 18 + c.rows_used) << c.typed;
    EXPECT_EQ(WhereX(), 1) << c.typed;
  }
}

TEST(ConsoleInput, NumberOnLaterLineIsTypedFromColumn1) {
  FakeTerminal terminal;
  GotoXY(42, 7);
  // The empty line's Enter moves to column 1 of row 8, where "33" is echoed.
  terminal.Type("\r33\r");
  long value = 0;
  ASSERT_TRUE(ReadWholeNumber(value));
  EXPECT_EQ(TextAt(1, 8, 2), "33");
}

// An input or output failure: the message goes in light red below all that
// the screen shows, and the program ends with 1.
TEST(ConsoleEnd, FailureMessageBelowTheScreen) {
  struct Case {
    const char* what;
    int text_row;             // the lowest row written
    int column, row;          // the text position then
    const char* message;
    std::vector<std::string> expected;  // rows from expected_row on
    int expected_row;
  };
  // The message goes below the lower of the text position's row and the lowest row holding text:
  // text on 12 puts it on 13, the position on 6 puts it on 7. When row 25 is written, the line end
  // scrolls and the message takes row 25, leaving "shown" on row 24.
  const Case cases[] = {
      {"text below the position", 12, 5, 3, "Disk full.", {"Disk full."}, 13},
      {"the position below the text", 2, 7, 6, "Disk full.", {"Disk full."}, 7},
      {"row 25 written: the screen moves up", 25, 1, 1, "Disk full.", {"Disk full."}, 25},
      {"wrapped between words", 1, 1, 1,
       "Cannot write C:\\DOOR\\TOLVANE.CTL: the path is long enough to need a second row of text.",
       {"Cannot write C:\\DOOR\\TOLVANE.CTL: the path is long enough to need a second row",
        "of text."},
       2},
  };
  for (const Case& c : cases) {
    FakeTerminal terminal;
    // A blue background is in force beforehand; FailAndHalt writes in light red on black all the
    // same, as the check on the background shows.
    SetTextBackground(1);
    GotoXY(1, c.text_row);
    WriteText("shown");
    GotoXY(c.column, c.row);
    try {
      FailAndHalt(c.message);
      FAIL() << c.what << ": the program should have ended";
    } catch (const ProgramEnded& end) {
      EXPECT_EQ(end.exit_code, 1) << c.what;
      EXPECT_EQ(end.message, c.message) << c.what;
    }
    for (size_t i = 0; i < c.expected.size(); ++i) {
      int row = c.expected_row + static_cast<int>(i);
      EXPECT_EQ(RowText(row).substr(0, c.expected[i].size() + 1), c.expected[i] + " ") << c.what;
      EXPECT_TRUE(ColourRun(1, row, static_cast<int>(c.expected[i].size()), 12)) << c.what;
      EXPECT_EQ(TheScreen().At(1, row).Background(), 0) << c.what;
    }
    if (c.text_row == 25) {
      EXPECT_EQ(TextAt(1, 24, 5), "shown") << c.what;
    }
  }
}

TEST(ConsoleTime, PauseAndToneGoThroughTheTerminal) {
  FakeTerminal terminal;
  StartTone(440);
  Pause(1500);
  StopTone();
  // StopTone asks the terminal for a tone of 0 Hz.
  EXPECT_EQ(terminal.events_, (std::vector<FakeTerminal::Event>{
                                  {"tone", 440}, {"pause", 1500}, {"tone", 0}}));
}

}  // namespace
