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
#include <string>

#include "platform/console.h"
#include "host/posix/terminals.h"

namespace {

class PlainTerminal final : public Terminal {
 public:
  void Open(const char* program_name);
  void Show(const ScreenModel&) override { CheckSignals(); }
  int NextKey() override;
  // Only SIGINT: standard input holds the keys of later questions.
  bool BreakTyped() override { return host_signals::TakeBreak(); }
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
  // The next byte of input, or -1 at its end.
  int NextByte();
  void CheckSignals();

  std::string program_name_;
  bool utf8_ = false;
  KeyDecoder decoder_;
};

void PlainTerminal::Open(const char* program_name) {
  std::setlocale(LC_ALL, "");
  utf8_ = LocaleIsUtf8();
  program_name_ = program_name;
}

int PlainTerminal::NextByte() {
  for (;;) {
    unsigned char byte;
    ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n == 1) return byte;
    if (n == 0 || errno != EINTR) return -1;
    if (host_signals::BreakPending()) return -3;  // answered by NextKey
    CheckSignals();
  }
}

int PlainTerminal::NextKey() {
  for (;;) {
    if (host_signals::TakeBreak()) return kBreakKey;
    CheckSignals();
    int byte = NextByte();
    if (byte == -3) continue;
    if (byte == -1) {
      std::string message = program_name_ + ": end of input";
      End(TheScreen(), 1, message.c_str());
    }
    int key = decoder_.Take(static_cast<unsigned char>(byte));
    if (key != kNoKey) return key;
  }
}

void PlainTerminal::Sleep(unsigned milliseconds) {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (host_signals::BreakPending()) return;
    CheckSignals();
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return;
    poll(nullptr, 0, static_cast<int>(left.count() < 50 ? left.count() : 50));
  }
}

void PlainTerminal::CheckSignals() {
  int sig = host_signals::EndRequested();
  if (sig != 0) End(TheScreen(), 128 + sig, nullptr);
}

void PlainTerminal::End(const ScreenModel& screen, int exit_code, const char* message) {
  for (int row = 1; row <= LastRowToKeep(screen); ++row)
    std::printf("%s\n", RowAsText(screen, row, utf8_).c_str());
  std::fflush(stdout);
  if (message != nullptr) std::fprintf(stderr, "%s\n", TextForTerminal(message, utf8_).c_str());
  std::exit(exit_code);
}

}  // namespace

Terminal* OpenPlainTerminal(const char* program_name) {
  static PlainTerminal terminal;
  terminal.Open(program_name);
  return &terminal;
}
