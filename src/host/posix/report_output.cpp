// The command-line functions' side of the POSIX host: report lines on
// standard output (coloured through terminfo on a terminal, plain in a pipe
// or a file, in the locale's character set), and a terminal that shows no
// screen and only ends the program.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "host/common/report_colour.h"
#include "host/common/report_terminal.h"
#include "host/posix/terminals.h"

namespace {

class StandardReport final : public ReportOutput {
 public:
  // Looks at standard output and the locale once, before the first line.
  void Open();
  bool Line(LineKind kind, const char* text) override;

 private:
  bool utf8_ = false;
  Palette palette_ = Palette::kMonochrome;  // kMonochrome: no colour at all
};

void StandardReport::Open() {
  std::setlocale(LC_ALL, "");
  utf8_ = LocaleIsUtf8();
  const char* no_color = std::getenv("NO_COLOR");
  int error = 0;
  if (!isatty(STDOUT_FILENO) || (no_color != nullptr && *no_color != 0) ||
      setupterm(nullptr, STDOUT_FILENO, &error) != OK)
    return;
  int colours = tigetnum("colors");
  if (TerminfoString("setaf") == nullptr || TerminfoString("sgr0") == nullptr) return;
  if (colours >= 16) palette_ = Palette::kSixteen;
  else if (colours >= 8) palette_ = Palette::kBoldBright;
}

bool StandardReport::Line(LineKind kind, const char* text) {
  char shown[kMessageTextSize];
  TextForTerminal(text, CharsetFor(utf8_), shown, sizeof shown);
  uint8_t colour = ReportColour(kind);
  bool coloured = palette_ != Palette::kMonochrome && colour != kLightGrey;
  if (coloured) EmitPen(colour, palette_);
  std::fputs(shown, stdout);
  if (coloured) EmitTerminfo(TerminfoString("sgr0"));
  std::putchar('\n');
  // Each line reaches the output at once, so that a failure is known at
  // the line that met it.
  return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

// The clock and the pauses for the door's lock, and the end.
class ReportTerminal final : public ReportTerminalBase {
 public:
  ReportTerminal(const char* name, int (*finish)(const char* name)) : name_(name), finish_(finish) {}
  uint32_t Milliseconds() override {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
  void Sleep(unsigned milliseconds) override { poll(nullptr, 0, static_cast<int>(milliseconds)); }
  // The message on the error output, and the end.
  [[noreturn]] void End(const ScreenModel&, int exit_code, const char* message) override {
    if (message != nullptr) {
      char text[kMessageTextSize];
      TextForTerminal(message, CharsetFor(LocaleIsUtf8()), text, sizeof text);
      std::fprintf(stderr, "%s\n", text);
    }
    std::exit(ReportExitCode(exit_code, finish_(name_) == 0));
  }

 private:
  const char* name_;
  int (*finish_)(const char* name);
};

}  // namespace

ReportOutput* OpenStandardReport() {
  static StandardReport report;
  report.Open();
  return &report;
}

Terminal* OpenReportTerminal(const char* name, int (*finish)(const char* name)) {
  static ReportTerminal terminal(name, finish);
  return &terminal;
}
