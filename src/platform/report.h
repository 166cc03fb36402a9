// Plain output of the tools' command-line functions (the door check and
// the repairs): lines of text in the code page in force, each of a kind,
// which the host shows in colour on a terminal (a problem in light red, a
// warning in yellow) and as plain lines in a pipe or a file.
#ifndef TOLVANE_PLATFORM_REPORT_H_
#define TOLVANE_PLATFORM_REPORT_H_

#include <cstdint>

enum class LineKind : uint8_t { kPlain, kNote, kWarning, kProblem };

class ReportOutput {
 public:
  // Writes one line; false when the output did not take it (a full device,
  // a closed pipe).
  virtual bool Line(LineKind kind, const char* text) = 0;

 protected:
  ~ReportOutput() = default;
};

// Installs the output the report lines go to.
void InitReport(ReportOutput* output);
// Writes one line of the report. An output that does not take it ends the
// program with a message and exit code 1 (FailAndHalt), for a report that
// cannot be read must not pass for one that was.
void ReportLine(LineKind kind, const char* text);

#endif  // TOLVANE_PLATFORM_REPORT_H_
