// TL-CONVERT under a failing host: a full first-release door, and a door
// whose TOLVANE.CFG names CATEGORY already, moved once per system call with
// that call failing; and a copy whose read-back fails.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <regex>

#include "convert/convert_layout.h"
#include "fault_runs.h"
#include "formats/category_files.h"
#include "platform/host_faults.h"

namespace {

// The meter of a copy ("  CATEGORY.007  61%") on a screen the run left.
bool MeterShown() {
  static const std::regex meter("^  (TOLVANE|CATEGORY)\\.[0-9A-Z]{3}  [0-9]+% ");
  for (int row = 1; row <= 25; ++row)
    if (std::regex_search(RowText(row), meter)) return true;
  return false;
}

int meters_left = 0;

// The conversion, counting the last screens that still show a copy's meter.
int ConvertCountingMeters() {
  try {
    int code = ConvertLayout();
    meters_left += MeterShown();
    return code;
  } catch (const ProgramEnded&) {
    meters_left += MeterShown();
    throw;
  }
}

void CheckUnderFaults(const Workflow& workflow, int error) {
  meters_left = 0;
  std::string problem;
  FaultRunReport report = RunWithEveryCallFailing(workflow, problem, {error});
  EXPECT_GT(report.calls, 100);
  EXPECT_EQ(report.lost, 0) << problem;
  EXPECT_EQ(report.left_temporaries, 0) << problem;
  EXPECT_EQ(report.silent, 0) << problem;
  EXPECT_EQ(meters_left, 0) << "last screens showing a copy under way";
  std::printf("%ld calls, %d faulted runs, %d ended with a message, %d files lost\n",
              report.calls, report.runs, report.ended_failing, report.lost);
}

// One test per error, so that each stays short enough to run by itself.
class ConvertFaults : public ::testing::TestWithParam<int> {};

TEST_P(ConvertFaults, FullFirstReleaseDoor) {
  Workflow workflow;
  workflow.prepare = [](const TempDoor& door) {
    door.Put("TOLVANE.CFG", "10\r\n5\r\nY\r\n");
    door.Put("TOLVANE.CAT", std::string(60 * 13, '\x0C'));
    door.Put("TOLVANE.SIZ", "60\r\n");
    for (int n = 1; n <= 60; n += 8)
      door.Put(FirstReleaseCategoryName(static_cast<int16_t>(n)).CStr(),
               std::string(102 + n * 40, static_cast<char>(n)));
  };
  workflow.run = [](FakeTerminal&) { return ConvertCountingMeters(); };
  CheckUnderFaults(workflow, GetParam());
}

// A setup was saved before the conversion: TOLVANE.CFG names CATEGORY,
// which holds the archive and one original's copy already.
TEST_P(ConvertFaults, OriginalsBesideADoorSetUpFirst) {
  Workflow workflow;
  workflow.prepare = [](const TempDoor& door) {
    door.Put("TOLVANE.CFG", "15\r\n-2\r\nN\r\nC:\\DOOR\\CATEGORY\r\n");
    door.Put("TOLVANE.CAT", std::string(3 * 13, '\x0C'));
    door.Put("TOLVANE.SIZ", "7\r\n");
    door.MakeDir("CATEGORY");
    door.Put("CATEGORY/TLCAT.ARJ", "archive");
    for (int n : {1, 7, 60})
      door.Put(FirstReleaseCategoryName(static_cast<int16_t>(n)).CStr(),
               std::string(102 + n * 40, static_cast<char>(n)));
    door.Put("CATEGORY/CATEGORY.007", door.Get("CATEGORY.007"));
  };
  workflow.run = [](FakeTerminal&) { return ConvertCountingMeters(); };
  CheckUnderFaults(workflow, GetParam());
}

INSTANTIATE_TEST_SUITE_P(HostErrors, ConvertFaults, ::testing::ValuesIn(kHostErrors));

// A copy that cannot be read back is not known to be whole: it is erased
// again and the run says so, so that the next run copies the file afresh
// instead of refusing it as a different file of that name.
TEST(ConvertReadBack, ACopyThatCannotBeReadBackIsErasedAgain) {
  const std::string words(5000, 'w');
  auto prepare = [&](const TempDoor& door) {
    door.Put("TOLVANE.CFG", "10\r\n5\r\nY\r\n");
    door.Put("CATEGORY.001", words);
  };
  auto run = [] {
    try {
      return ConvertLayout();
    } catch (const ProgramEnded& end) {
      return end.exit_code;
    }
  };
  host::SkipDiskSyncs(true);
  long calls = 0;
  {
    TempDoor door;
    prepare(door);
    FakeTerminal terminal;
    host::CountCalls();
    ASSERT_EQ(run(), 0);
    calls = host::CallsCounted();
  }
  int checks_failed = 0;
  for (long call = 1; call <= calls; ++call) {
    TempDoor door;
    prepare(door);
    FakeTerminal terminal;
    host::CountCalls();
    host::FailCall(call, EIO);
    int code = run();
    host::FailCall(0, 0);
    const std::string said = "Cannot move CATEGORY.001: its copy could not";
    int row = 1;
    while (row < 25 && !RowText(row).starts_with(said)) ++row;
    if (row == 25) continue;
    ++checks_failed;
    EXPECT_EQ(code, 1) << "call " << call;
    EXPECT_TRUE(RowText(row).starts_with(
        "Cannot move CATEGORY.001: its copy could not be read back and was erased again:"))
        << "call " << call;
    // EIO while reading is a read fault, while opening an input/output error.
    std::string reason = RowText(row + 1);
    EXPECT_TRUE(reason.starts_with("read fault. ") || reason.starts_with("input/output error. "))
        << "call " << call << ": " << reason;
    EXPECT_FALSE(door.Exists("CATEGORY/CATEGORY.001")) << "call " << call;
    EXPECT_EQ(door.Get("CATEGORY.001"), words) << "call " << call;
    EXPECT_EQ(door.Get("TOLVANE.CFG"), "10\r\n5\r\nY\r\n") << "call " << call;
    FakeTerminal again;
    EXPECT_EQ(run(), 0) << "call " << call << ", run again";
    EXPECT_EQ(door.Get("CATEGORY/CATEGORY.001"), words) << "call " << call;
  }
  host::SkipDiskSyncs(false);
  EXPECT_GT(checks_failed, 0) << "no read-back failed in " << calls << " calls";
  std::printf("%ld calls, %d read-backs failed\n", calls, checks_failed);
}

}  // namespace
