// The report's lines, handed to the output the host installed.
#include "platform/report.h"

#include "platform/console.h"

namespace {
ReportOutput* output = nullptr;
}  // namespace

void InitReport(ReportOutput* report_output) { output = report_output; }

void ReportLine(LineKind kind, const char* text) {
  if (output == nullptr || !output->Line(kind, text)) FailAndHalt("Cannot write the report to the output.");
}
