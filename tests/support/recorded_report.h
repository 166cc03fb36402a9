// A recording stand-in for the report's output: it keeps each line with its
// kind, and shows a problem in light red on the console, as a terminal
// would, so that fault runs see that the program said what went wrong.
#ifndef TOLVANE_TESTS_RECORDED_REPORT_H_
#define TOLVANE_TESTS_RECORDED_REPORT_H_

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/report.h"

class RecordedReport : public ReportOutput {
 public:
  struct Entry {
    LineKind kind;
    std::string text;
  };

  RecordedReport() { InitReport(this); }
  ~RecordedReport() { InitReport(nullptr); }

  bool Line(LineKind kind, const char* text) override {
    lines_.push_back({kind, text});
    if (kind == LineKind::kProblem) {
      SetTextColor(kLightRed);
      WriteText(text);
      WriteLineEnd();
    }
    return true;
  }

  // The findings: a line indented under the one before continues it.
  std::vector<Entry> Findings() const {
    std::vector<Entry> findings;
    for (const Entry& line : lines_) {
      if (!findings.empty() && line.text.rfind("  ", 0) == 0 && line.kind == findings.back().kind) {
        findings.back().text += " " + line.text.substr(line.text.find_first_not_of(' '));
      } else {
        findings.push_back(line);
      }
    }
    return findings;
  }
  std::vector<Entry> Findings(LineKind kind) const {
    std::vector<Entry> chosen;
    for (const Entry& finding : Findings())
      if (finding.kind == kind) chosen.push_back(finding);
    return chosen;
  }
  std::string Text() const {
    std::string text;
    for (const Entry& line : lines_) text += line.text + "\n";
    return text;
  }

  std::vector<Entry> lines_;
};

#endif  // TOLVANE_TESTS_RECORDED_REPORT_H_
