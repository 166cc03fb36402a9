// TL-CONVERT under a failing host: a full first-release door moved once per
// system call, with that call failing.
#include <gtest/gtest.h>

#include <cstdio>

#include "convert/convert_layout.h"
#include "fault_runs.h"
#include "formats/category_files.h"

namespace {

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
  workflow.run = [](FakeTerminal&) { return ConvertLayout(); };
  std::string problem;
  FaultRunReport report = RunWithEveryCallFailing(workflow, problem, {GetParam()});
  EXPECT_GT(report.calls, 100);
  EXPECT_EQ(report.lost, 0) << problem;
  EXPECT_EQ(report.left_temporaries, 0) << problem;
  EXPECT_EQ(report.silent, 0) << problem;
  std::printf("%ld calls, %d faulted runs, %d ended with a message, %d files lost\n",
              report.calls, report.runs, report.ended_failing, report.lost);
}

INSTANTIATE_TEST_SUITE_P(HostErrors, ConvertFaults, ::testing::ValuesIn(kHostErrors));

}  // namespace
