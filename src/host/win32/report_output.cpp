// The command-line functions' side of the Windows host: report lines on
// standard output (on the console in its own characters, problems and
// warnings in their colours; in a file or a pipe as UTF-8 lines), and a
// terminal that shows no screen and only ends the program.
#include "host/win32/windows_api.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/common/report_colour.h"
#include "host/common/report_terminal.h"
#include "host/win32/host_text.h"
#include "host/win32/terminals.h"

namespace {

class StandardReport final : public ReportOutput {
 public:
  // Looks at standard output once, before the first line.
  void Open();
  bool Line(LineKind kind, const char* text) override;

 private:
  HANDLE out_ = nullptr;
  bool console_ = false;
  bool colour_ = false;
  WORD usual_ = kLightGrey;  // the console's own colours, kept for the plain lines
};

void StandardReport::Open() {
  out_ = GetStdHandle(STD_OUTPUT_HANDLE);
  console_ = IsConsole(out_);
  const wchar_t* no_color = _wgetenv(L"NO_COLOR");
  CONSOLE_SCREEN_BUFFER_INFO info;
  colour_ = console_ && (no_color == nullptr || *no_color == 0) && GetConsoleScreenBufferInfo(out_, &info);
  if (colour_) usual_ = info.wAttributes;
}

// In a file or a pipe through the C library (its text mode ends each line
// with CR LF), flushed at each line so that a failure is known at the line
// that met it, and standard output's check at the end sees it too.
bool StandardReport::Line(LineKind kind, const char* text) {
  if (!console_) {
    char utf8[kMessageTextSize];
    TextForTerminal(text, Charset::kUtf8, utf8, sizeof utf8);
    std::fputs(utf8, stdout);
    std::fputc('\n', stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
  }
  std::wstring line = host_text::FromCodePage(text);
  uint8_t colour = ReportColour(kind);
  bool coloured = colour_ && colour != kLightGrey;
  if (coloured) SetConsoleTextAttribute(out_, static_cast<WORD>((usual_ & 0xF0) | colour));
  DWORD written = 0;
  bool whole = WriteConsoleW(out_, line.c_str(), static_cast<DWORD>(line.size()), &written, nullptr) != 0;
  if (coloured) SetConsoleTextAttribute(out_, usual_);
  return WriteConsoleW(out_, L"\r\n", 2, &written, nullptr) != 0 && whole;
}

// The clock and the pauses for the door's lock, and the end.
class ReportTerminal final : public ReportTerminalBase {
 public:
  ReportTerminal(const char* name, int (*finish)(const char*), void (*write_error)(const char*))
      : name_(name), finish_(finish), write_error_(write_error) {}
  uint32_t Milliseconds() override { return static_cast<uint32_t>(GetTickCount64()); }
  void Sleep(unsigned milliseconds) override { ::Sleep(milliseconds); }
  // The message on the error output, and the end.
  [[noreturn]] void End(const ScreenModel&, int exit_code, const char* message) override {
    if (message != nullptr) write_error_(host_text::ToUtf8(host_text::FromCodePage(message)).c_str());
    std::exit(ReportExitCode(exit_code, finish_(name_) == 0));
  }

 private:
  const char* name_;
  int (*finish_)(const char*);
  void (*write_error_)(const char*);
};

}  // namespace

ReportOutput* OpenStandardReport() {
  static StandardReport report;
  report.Open();
  return &report;
}

Terminal* OpenReportTerminal(const char* name, int (*finish)(const char* name),
                             void (*write_error)(const char* line)) {
  static ReportTerminal terminal(name, finish, write_error);
  return &terminal;
}
