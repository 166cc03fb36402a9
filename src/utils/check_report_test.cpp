// The report's lines: every finding of the table fits an 80-column
// terminal, keeps its commands whole, and carries its kind in its words for
// output that shows no colour.
#include "utils/check_report.h"

#include <gtest/gtest.h>

#include "fake_terminal.h"
#include "recorded_report.h"

namespace {

// Each finding is reported with every mark filled, and each of its wrapped lines is then checked
// on its own.
TEST(CheckReport, EveryFindingFitsTheTerminalAndKeepsItsCommandsWhole) {
  FakeTerminal terminal;
  const std::string path = "C:\\BBS\\DOORS\\TOLVANE\\CATEGORY";
  // Walks every value from the first up to kRemovedTotalKept, the table's last, so a finding added
  // after it would go untested.
  for (int i = 0; i <= static_cast<int>(Finding::kRemovedTotalKept); ++i) {
    auto finding = static_cast<Finding>(i);
    RecordedReport report;
    // 32767 and -32768 are the longest figures a signed 16-bit value takes, and the long path
    // fills {F}, so each text is tried near its widest.
    Report(finding, {.file = path.c_str(), .detail = "ANIMALS.TL", .more = "file not found", .a = 32767,
                     .b = -32768, .c = 1020});
    auto findings = report.Findings();
    ASSERT_EQ(findings.size(), 1u) << report.Text();
    const std::string& text = findings[0].text;
    SCOPED_TRACE(text);
    EXPECT_EQ(findings[0].kind, KindOf(finding));
    const char* tag = KindOf(finding) == LineKind::kProblem   ? "Problem: "
                      : KindOf(finding) == LineKind::kWarning ? "Warning: "
                      : KindOf(finding) == LineKind::kNote    ? "Note: "
                                                              : "";
    // rfind at position 0 asks whether the text starts with the tag; for a kind with no tag, the
    // empty tag always matches.
    EXPECT_EQ(text.rfind(tag, 0), 0u);
    EXPECT_EQ(text.find('{'), std::string::npos) << "a mark left unfilled";
    for (const auto& line : report.lines_) {
      // Every line, the first and the indented ones alike, must stay within 79 characters and end
      // on no blank.
      EXPECT_LE(line.text.size(), 79u) << line.text;
      EXPECT_EQ(line.text.find('\x01'), std::string::npos);
      EXPECT_NE(line.text.back(), ' ');
      // A command or "CR LF" broken over two lines.
      std::string trimmed = line.text.substr(line.text.find_first_not_of(' '));
      EXPECT_NE(trimmed.rfind("--", 0), 0u) << line.text;
      EXPECT_NE(trimmed.rfind("LF", 0), 0u) << line.text;
      for (const std::string end : {" tl-utils", " --remove", " CR"})
        EXPECT_FALSE(line.text.ends_with(end)) << line.text;
    }
  }
}

TEST(CheckReport, AWordLongerThanALineStandsWholeOnItsOwn) {
  FakeTerminal terminal;
  RecordedReport report;
  const std::string path = "C:\\" + std::string(90, 'P') + "\\CATEGORY";
  Report(Finding::kCategoryMissing, {.file = "TOLVANE.CFG", .detail = path.c_str()});
  ASSERT_GE(report.lines_.size(), 3u);
  // The 90-letter component is longer than any line, so it stands alone, indented nine blanks to
  // sit under the text after "Problem: ".
  EXPECT_EQ(report.lines_[0].text, "Problem: TOLVANE.CFG line 4 names");
  EXPECT_EQ(report.lines_[1].text, "         " + path + ",");
  EXPECT_EQ(report.lines_[2].text.rfind("         and there is no such directory:", 0), 0u);
}

TEST(CheckReport, ProblemsAndWarningsAreCountedButNotTheSummary) {
  FakeTerminal terminal;
  RecordedReport report;
  ResetCounts();
  Report(Finding::kTotalDiffers, {.file = "TOLVANE.SIZ"});
  Report(Finding::kArchiveMissing, {.file = "TLCAT.ARJ"});
  CountOnly(Finding::kFileMissing);
  Report(Finding::kPlayerFiles, {.detail = "none"});
  Report(Finding::kNotWhole, {.a = 2, .b = 1});
  // CountOnly's finding is counted though nothing is written; the summary is itself a problem but
  // is not counted, or problems would read 3.
  EXPECT_EQ(CountsSoFar().problems, 2);
  EXPECT_EQ(CountsSoFar().warnings, 1);
  EXPECT_EQ(report.lines_.back().text, "Problem: 2 problem(s) and 1 warning(s) above: the door is not whole.");
}

}  // namespace
