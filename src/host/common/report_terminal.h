// The terminal of the command-line functions on POSIX and Windows: no
// keys, no screen, no sound. The host gives the clock and the pauses (the
// door's lock waits with them) and the end, whose exit code also tells
// whether the report reached standard output whole.
#ifndef TOLVANE_HOST_COMMON_REPORT_TERMINAL_H_
#define TOLVANE_HOST_COMMON_REPORT_TERMINAL_H_

#include "platform/terminal.h"

class ReportTerminalBase : public Terminal {
 public:
  void Show(const ScreenModel&) override {}
  int NextKey() override { return kEndKey; }
  int LookForBreak() override { return kNoKey; }
  EndRequest WhyEnd() override { return {}; }
  void Sound(unsigned) override {}
  uint8_t VideoMode() override { return 7; }
  bool MouseOffered() override { return false; }

 protected:
  ~ReportTerminalBase() = default;
};

// A report that did not reach standard output whole turns success into 1.
constexpr int ReportExitCode(int exit_code, bool output_whole) {
  return exit_code == 0 && !output_whole ? 1 : exit_code;
}

#endif  // TOLVANE_HOST_COMMON_REPORT_TERMINAL_H_
