// The terminal for scripts, pipes and logs: keys are the bytes of standard
// input in the locale's character set, nothing is drawn while the program
// runs, and the last screen is written out as plain lines when it ends.
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/posix/terminals.h"

namespace {

class PlainTerminal final : public Terminal {
 public:
  explicit PlainTerminal(const char* program_name);
  void Show(const ScreenModel&) override {}
  int NextKey() override;
  // Only SIGINT: standard input holds the keys of later questions.
  int LookForBreak() override;
  EndRequest WhyEnd() override;
  uint32_t Milliseconds() override {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
  void Sleep(unsigned milliseconds) override;
  void Sound(unsigned) override {}
  uint8_t VideoMode() override { return 7; }
  bool MouseOffered() override { return false; }
  bool ShowsLinePieces() override { return utf8_; }
  [[noreturn]] void End(const ScreenModel& screen, int exit_code, const char* message) override;

 private:
  // The next byte of input; kEndKey at its end, kNoKey when a signal came
  // first.
  int NextByte();

  std::string name_;          // the program's, for messages
  std::string end_of_input_;  // the message when the keys run out
  bool utf8_ = false;
  LocaleKeyDecoder decoder_;
};

PlainTerminal::PlainTerminal(const char* program_name) {
  std::setlocale(LC_ALL, "");
  utf8_ = LocaleIsUtf8();
  name_ = program_name;
  end_of_input_ = name_ + ": end of input";
}

int PlainTerminal::NextByte() {
  unsigned char byte;
  ssize_t n = read(STDIN_FILENO, &byte, 1);
  if (n == 1) return byte;
  return n < 0 && errno == EINTR ? kNoKey : kEndKey;
}

int PlainTerminal::NextKey() {
  for (;;) {
    int stop = LookForBreak();
    if (stop != kNoKey) return stop;
    int byte = NextByte();
    if (byte == kEndKey) return kEndKey;
    int key = byte == kNoKey ? kNoKey : decoder_.Take(static_cast<unsigned char>(byte));
    if (key != kNoKey) return key;
  }
}

int PlainTerminal::LookForBreak() {
  if (host_signals::EndRequested() != 0) return kEndKey;
  return host_signals::TakeBreak() ? kBreakKey : kNoKey;
}

// A signal's request comes before the end of the keys.
EndRequest PlainTerminal::WhyEnd() {
  int sig = host_signals::EndRequested();
  if (sig != 0) return {128 + sig, nullptr};
  return {1, end_of_input_.c_str()};
}

void PlainTerminal::Sleep(unsigned milliseconds) {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (host_signals::BreakPending() || host_signals::EndRequested() != 0) return;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return;
    poll(nullptr, 0, static_cast<int>(left.count() < 50 ? left.count() : 50));
  }
}

// A last screen that standard output did not take (a full disk, a closed
// pipe) is a failure of its own: said, and never exit code 0.
void PlainTerminal::End(const ScreenModel& screen, int exit_code, const char* message) {
  WriteLastScreen(screen, CharsetFor(utf8_), "\n", [](const char* text) { std::fputs(text, stdout); });
  bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
  int error = errno;
  if (message != nullptr) {
    char text[kMessageTextSize];
    TextForTerminal(message, CharsetFor(utf8_), text, sizeof text);
    std::fprintf(stderr, "%s\n", text);
  }
  if (!written) {
    std::fprintf(stderr, "%s: cannot write the last screen to standard output: %s\n", name_.c_str(),
                 std::strerror(error));
    if (exit_code == 0) exit_code = 1;
  }
  std::exit(exit_code);
}

}  // namespace

// One terminal a run: the first call makes it.
Terminal* OpenPlainTerminal(const char* program_name) {
  static PlainTerminal terminal(program_name);
  return &terminal;
}
