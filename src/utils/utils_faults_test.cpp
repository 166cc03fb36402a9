// TL-UTILS under a failing host: the setup saved with X, and additions to
// the catalogue, each run once per system call with that call failing, and
// once per system call killed right before it; each time followed by the
// next run of tl-utils, with X.
#include <gtest/gtest.h>

#include <cstdio>

#include "fault_runs.h"
#include "utils/main_menu.h"

namespace {

int RunUtilitiesWithKeys(FakeTerminal& terminal, const std::string& keys) {
  terminal.Type(keys);
  StartUtilities();
  for (;;) MenuPass();
}

int NextRunWithX(FakeTerminal& terminal) { return RunUtilitiesWithKeys(terminal, "X"); }

#ifndef _WIN32
const std::vector<std::vector<std::string>> kPairs = {
    {"DOOR/TOLVANE.CTL", "DOOR/TOLVANE.CFG"},
    {"DOOR/CATEGORY/TOLVANE.CAT", "DOOR/CATEGORY/TOLVANE.SIZ"},
};

void ExpectWholeAfterEveryKill(const Workflow& workflow) {
  std::string problem;
  KillRunReport report = RunKilledAtEveryCall(workflow, kPairs, problem);
  EXPECT_GT(report.calls, 10);
  EXPECT_GT(report.killed, report.runs / 2) << "the kills must stop the runs they are meant for";
  EXPECT_EQ(report.torn, 0) << problem;
  EXPECT_EQ(report.lost, 0) << problem;
  EXPECT_EQ(report.left_temporaries, 0) << problem;
  EXPECT_EQ(report.left_journals, 0) << problem;
  std::printf("%ld calls, %d runs killed before one of them, %d killed, %d pairs apart, %d files lost\n",
              report.calls, report.runs, report.killed, report.torn, report.lost);
}
#endif

void ExpectNothingLost(const FaultRunReport& report, const std::string& problem) {
  EXPECT_GT(report.calls, 10);
  EXPECT_EQ(report.lost, 0) << problem;
  EXPECT_EQ(report.left_temporaries, 0) << problem;
  EXPECT_EQ(report.silent, 0) << problem;
  std::printf("%s\n%ld calls, %d faulted runs, %d ended with a message, %d files lost\n", problem.c_str(),
              report.calls, report.runs, report.ended_failing, report.lost);
}

// C, then X over an earlier configuration: TOLVANE.CTL, TOLVANE.CFG, the
// category directory and the archive copy.
Workflow SetupThenSave() {
  Workflow workflow;
  workflow.prepare = [](const TempDoor& door) {
    door.Put("TOLVANE.CTL", "SYSOPFIRST Old\r\n");
    door.Put("TOLVANE.CFG", "1\r\n2\r\nN\r\nC:\\OLD\r\n");
    door.Put("TLCAT.ARJ", std::string(5000, 'a'));
    door.MakeDir("CATEGORY");
    door.Put("CATEGORY/TLCAT.ARJ", "an earlier archive");
  };
  workflow.run = [](FakeTerminal& terminal) {
    return RunUtilitiesWithKeys(
        terminal, "CAnn\rSmith\rThe Board\r2\rn\r4\r10\r5\ry\rkXkXkX");
  };
  workflow.next_run = NextRunWithX;
  return workflow;
}

// A with an addition to a catalogue that holds records already, or to none.
Workflow Addition(bool first) {
  Workflow workflow;
  workflow.prepare = [first](const TempDoor& door) {
    door.Put("TOLVANE.CTL", "ctl\r\n");
    door.Put("TOLVANE.CFG", "10\r\n5\r\nY\r\nC:\\DOOR\\CATEGORY\r\n");
    door.MakeDir("CATEGORY");
    if (!first) {
      door.Put("CATEGORY/TOLVANE.CAT", std::string("\x05" "FIRST       ", 13));
      door.Put("CATEGORY/TOLVANE.SIZ", "3\r\n");
    }
    door.Put("CATEGORY/FIRST", std::string(306, 'f'));
    door.Put("CATEGORY/ANIMALS", std::string(1020, 'a'));
    door.Put("CATEGORY/PLANTS", std::string(510, 'p'));
  };
  workflow.run = [](FakeTerminal& terminal) {
    return RunUtilitiesWithKeys(terminal, "Aanimals\r\rXXX");
  };
  workflow.next_run = NextRunWithX;
  return workflow;
}

TEST(UtilsFaults, SetupThenSave) {
  std::string problem;
  ExpectNothingLost(RunWithEveryCallFailing(SetupThenSave(), problem), problem);
}

TEST(UtilsFaults, Additions) {
  std::string problem;
  ExpectNothingLost(RunWithEveryCallFailing(Addition(false), problem), problem);
}

#ifndef _WIN32
// Killed at any moment, a save or an addition is finished or undone by the
// next run: TOLVANE.CTL and TOLVANE.CFG come from one save, the catalogue
// and the word total agree, and nothing is left behind.
TEST(UtilsKills, SaveAfterSetup) { ExpectWholeAfterEveryKill(SetupThenSave()); }
TEST(UtilsKills, Addition) { ExpectWholeAfterEveryKill(Addition(false)); }
TEST(UtilsKills, FirstAddition) { ExpectWholeAfterEveryKill(Addition(true)); }
#endif

}  // namespace
