// TOLVANE.CTL and TOLVANE.CFG byte for byte, and how their readers take what
// they find.
#include "formats/config_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

#include "fake_terminal.h"
#include "formats/door_hold.h"
#include "platform/dos_host.h"
#include "platform/host_faults.h"
#include "temp_door.h"

namespace {

// Each test works in a fresh TempDoor with a FakeTerminal.
struct ConfigFiles : ::testing::Test {
  TempDoor door;
  FakeTerminal terminal;
};

TEST_F(ConfigFiles, ControlFileLinesInOrderWithFixedTail) {
  ControlLines lines;
  // 75 f's after the 11-byte keyword make 86 bytes; AssignCut keeps the first 80, so 69 f's reach
  // the file.
  lines.SysopFirst.AssignCut(("SYSOPFIRST " + std::string(75, 'f')).c_str());
  lines.SysopLast = "SYSOPLAST ";
  // A double blank, a byte above 127 and a trailing blank must reach the file unchanged: lines are
  // written byte for byte.
  lines.BbsName = "BBSNAME  The \x8E Board ";
  lines.BbsType = "BBSTYPE QUICK";
  lines.ComPort = "COMPORT 2";
  lines.Mono = ";MONO";
  // Default settings; only TOLVANE.CTL is checked here.
  SaveConfiguration(lines, GameSettings{});
  // The six lines in field order, then the four fixed lines, each ended by CR LF.
  EXPECT_EQ(door.Get("TOLVANE.CTL"),
            "SYSOPFIRST " + std::string(69, 'f') + "\r\n"
            "SYSOPLAST \r\n"
            "BBSNAME  The \x8E Board \r\n"
            "BBSTYPE QUICK\r\n"
            "COMPORT 2\r\n"
            ";MONO\r\n"
            "STATUS ON\r\nSTATFORE 15\r\nSTATBACK 1\r\nCOLOR1\r\n");
}

TEST_F(ConfigFiles, SettingsFileNumbersAndRoundTrip) {
  struct Case {
    int16_t words, loss;
    char show;
    const char* directory;
    std::string bytes;
  };
  // The second case holds the int16_t extremes and an empty directory, which is written as an
  // empty line.
  const Case cases[] = {
      {-5, 0, 'Y', "C:\\DOOR\\CATEGORY", "-5\r\n0\r\nY\r\nC:\\DOOR\\CATEGORY\r\n"},
      {32767, -32768, 'N', "", "32767\r\n-32768\r\nN\r\n\r\n"},
  };
  for (const Case& c : cases) {
    GameSettings out{c.words, c.loss, c.show, {}};
    out.CategoryDirectory.AssignCut(c.directory);
    WriteSettingsFile(out);
    EXPECT_EQ(door.Get("TOLVANE.CFG"), c.bytes);
    // Stale values in every field, so a read that left one out would show.
    GameSettings in{1, 1, 'x', "stale"};
    ASSERT_TRUE(ReadSettingsFile(in).ok());
    EXPECT_EQ(in.WordsPerDay, c.words);
    EXPECT_EQ(in.PointLoss, c.loss);
    EXPECT_EQ(in.ShowWord, c.show);
    EXPECT_EQ(std::string(in.CategoryDirectory.CStr()), c.directory);
  }
}

TEST_F(ConfigFiles, ReadersTakeTheStreamAsItComes) {
  struct Case {
    const char* name;
    std::string bytes;
    int16_t words, loss;
    char show;
    std::string directory;
  };
  // Blank lines before a number are skipped, and blanks, tabs and a plus sign around it are taken.
  // A missing last line end still ends the directory. An empty file reads without error as zeros
  // with ShowWord 26, the end-of-text byte. 0x1A cuts the directory at C:\A. The show-word line
  // gives its first byte as it stands, here a blank, neither trimmed nor changed in case.
  const Case cases[] = {
      {"first release", "10\r\n5\r\nY\r\n", 10, 5, 'Y', ""},
      {"blanks and blank lines", "\r\n  \t 10  \r\n\r\n +5\r\nN\r\nD:\\X\r\n", 10, 5, 'N', "D:\\X"},
      {"no final line end", "1\r\n2\r\nY\r\nC:\\D", 1, 2, 'Y', "C:\\D"},
      {"empty file", "", 0, 0, 26, ""},
      {"end-of-text mark", "3\r\n4\r\nY\r\nC:\\A\x1A" "B\r\n", 3, 4, 'Y', "C:\\A"},
      {"line 3 taken as it stands", "3\r\n4\r\n y\r\n", 3, 4, ' ', ""},
  };
  for (const Case& c : cases) {
    door.Put("TOLVANE.CFG", c.bytes);
    GameSettings in{99, 99, 'x', "stale"};
    ASSERT_TRUE(ReadSettingsFile(in).ok()) << c.name;
    EXPECT_EQ(in.WordsPerDay, c.words) << c.name;
    EXPECT_EQ(in.PointLoss, c.loss) << c.name;
    EXPECT_EQ(in.ShowWord, c.show) << c.name;
    EXPECT_EQ(std::string(in.CategoryDirectory.CStr()), c.directory) << c.name;
  }
}

TEST_F(ConfigFiles, LongDirectoryLineKeepsItsFirst80) {
  // A 90-byte directory line is cut to Line80's 80 bytes, not refused.
  door.Put("TOLVANE.CFG", "1\r\n2\r\nY\r\n" + std::string(90, 'D') + "\r\n");
  GameSettings in;
  ASSERT_TRUE(ReadSettingsFile(in).ok());
  EXPECT_EQ(in.CategoryDirectory.length, 80);
}

// A file saved by an editor that ends lines in LF alone reads, by the
// door's own rules, as its first number and nothing more: the reader says
// so, with what the door reads, and keeps the settings it had.
TEST_F(ConfigFiles, LinesEndingInLineFeedAloneAreNamedWithWhatTheDoorReads) {
  struct Case {
    std::string bytes;
    const char* door_reads;
  };
  // LF alone ends no line, so skipping to the line end swallows what follows: in the first case
  // everything after 10; in the last, 5 is read and the Y line is skipped with it, leaving no
  // show-word letter. The third case differs only in its directory line, which the message calls
  // wrong.
  const Case cases[] = {
      {"10\n5\nY\nC:\\DOOR\\CATEGORY\n",
       "words per day 10, point loss 0, no show-word letter, no category directory"},
      {"10\n5\nY\n", "words per day 10, point loss 0, no show-word letter, no category directory"},
      {"10\r\n5\r\nY\r\nC:\\DOOR\\CATEGORY\n",
       "words per day 10, point loss 5, show word Y, a wrong category directory"},
      {"10\r\n5\nY\r\n", "words per day 10, point loss 5, no show-word letter, no category directory"},
  };
  for (const Case& c : cases) {
    door.Put("TOLVANE.CFG", c.bytes);
    // The settings in hand must come back untouched: ReadSettings copies the values it read only
    // when the status is kRead.
    GameSettings in{1, 2, 'N', "C:\\KEEP"};
    SettingsStatus status = ReadSettingsFile(in);
    EXPECT_EQ(status.code, SettingsStatus::kBareLineFeeds) << c.bytes;
    EXPECT_EQ(std::string(in.CategoryDirectory.CStr()), "C:\\KEEP") << "nothing replaced";
    ShortString<255> text;
    DescribeSettingsStatus(status, text);
    EXPECT_EQ(std::string(text.CStr()),
              std::string("TOLVANE.CFG ends its lines in LF alone, not CR LF: the door reads ") +
                  c.door_reads + ". Save it with CR LF line ends, or press C, then X")
        << c.bytes;
  }
  // A line feed after the last line the door reads matters to nobody.
  door.Put("TOLVANE.CFG", "10\r\n5\r\nY\r\nC:\\D\r\n\n\n");
  GameSettings in;
  EXPECT_TRUE(ReadSettingsFile(in).ok());
}

TEST_F(ConfigFiles, BadNumbersAreReportedNotWrapped) {
  struct Case {
    std::string bytes;
    int line;
  };
  // Values just past each end of int16_t, a word, trailing junk, a lone sign, and a value far
  // beyond 16 bits that must not wrap into range.
  const Case cases[] = {
      {"32768\r\n5\r\nY\r\n", 1}, {"-32769\r\n5\r\nY\r\n", 1}, {"ten\r\n5\r\nY\r\n", 1},
      {"10\r\n5x\r\nY\r\n", 2},   {"10\r\n-\r\nY\r\n", 2},     {"10\r\n99999999999\r\nY\r\n", 2},
  };
  for (const Case& c : cases) {
    door.Put("TOLVANE.CFG", c.bytes);
    GameSettings in{1, 2, 'N', "C:\\KEEP"};
    SettingsStatus status = ReadSettingsFile(in);
    EXPECT_EQ(status.code, SettingsStatus::kBadNumber) << c.bytes;
    EXPECT_EQ(status.line, c.line) << c.bytes;
    EXPECT_EQ(in.WordsPerDay, 1) << "nothing replaced: " << c.bytes;
    EXPECT_EQ(std::string(in.CategoryDirectory.CStr()), "C:\\KEEP");
    ShortString<255> text;
    DescribeSettingsStatus(status, text);
    // The line number is one digit, made as '0' + line.
    EXPECT_EQ(std::string(text.CStr()), "TOLVANE.CFG line " + std::to_string(c.line) +
                                             " holds no whole number from -32768 to 32767");
  }
}

TEST_F(ConfigFiles, DirectoryInPlaceOfTheFileIsUnreadable) {
  // A directory named TOLVANE.CFG cannot be opened as a file, so the status is kUnreadable.
  door.MakeDir("TOLVANE.CFG");
  GameSettings in;
  EXPECT_EQ(ReadSettingsFile(in).code, SettingsStatus::kUnreadable);
}

// X writes both files or neither: whichever host call fails, TOLVANE.CTL
// and TOLVANE.CFG are afterwards both the old ones or both the new ones,
// also when the failure comes after TOLVANE.CTL was already replaced.
TEST(SaveConfiguration, BothFilesOrNeither) {
  const std::string old_control = "SYSOPFIRST Old\r\n", old_settings = "1\r\n2\r\nN\r\nC:\\OLD\r\n";
  ControlLines lines;
  lines.SysopFirst = "SYSOPFIRST New";
  GameSettings settings;
  settings.WordsPerDay = 9;
  // One save with host call number failing_call failing with EIO (0 for none). A failure ends the
  // program by throwing ProgramEnded, caught here so the files can be checked.
  auto run = [&](long failing_call) {
    FakeTerminal terminal;
    host::CountCalls();
    if (failing_call > 0) host::FailCall(failing_call, EIO);
    try {
      SaveConfiguration(lines, settings);
    } catch (const ProgramEnded&) {
    }
    host::FailCall(0, 0);
  };
  std::string new_control, new_settings;
  // A clean save first gives the number of host calls a whole save makes, and the two new files.
  long calls = 0;
  {
    TempDoor door;
    door.Put("TOLVANE.CTL", old_control);
    door.Put("TOLVANE.CFG", old_settings);
    run(0);
    calls = host::CallsCounted();
    new_control = door.Get("TOLVANE.CTL");
    new_settings = door.Get("TOLVANE.CFG");
  }
  // Old and new must differ, or the either-or check below could not tell them apart.
  ASSERT_NE(new_control, old_control);
  // Each call a save makes fails in its own run, in a fresh door holding the old files.
  for (long call = 1; call <= calls; ++call) {
    TempDoor door;
    door.Put("TOLVANE.CTL", old_control);
    door.Put("TOLVANE.CFG", old_settings);
    run(call);
    // The next run finishes what a failed save left half-done, and clears
    // what it left behind.
    dos::CloseAllHandles();
    {
      FakeTerminal next;
      dos::Handle lock = -1;
      // Taking and releasing the door's hold stands for the next run; only what that does to the
      // journal and the files matters here.
      if (HoldDoor("", lock)) ReleaseDoor(lock);
    }
    // The journal and every temporary file must be gone, and the two files must match as a pair,
    // never old with new.
    EXPECT_FALSE(door.Exists("TOLVANE.JNL")) << "call " << call;
    std::pair<std::string, std::string> now = {door.Get("TOLVANE.CTL"), door.Get("TOLVANE.CFG")};
    EXPECT_TRUE(now == std::make_pair(old_control, old_settings) ||
                now == std::make_pair(new_control, new_settings))
        << "call " << call << ": " << now.first << " / " << now.second;
    EXPECT_TRUE(door.Temporaries().empty()) << "call " << call;
  }
}

}  // namespace
