// The colour each kind of report line is shown in where the output shows
// colours: a problem in light red, a warning in yellow, the rest in the
// display's usual light grey.
#ifndef TOLVANE_HOST_COMMON_REPORT_COLOUR_H_
#define TOLVANE_HOST_COMMON_REPORT_COLOUR_H_

#include <cstdint>

#include "platform/colours.h"
#include "platform/report.h"

constexpr uint8_t ReportColour(LineKind kind) {
  return kind == LineKind::kProblem ? kLightRed : kind == LineKind::kWarning ? kYellow : kLightGrey;
}

#endif  // TOLVANE_HOST_COMMON_REPORT_COLOUR_H_
