// The terminal for scripts, pipes and logs on Windows: keys are the bytes
// of standard input in UTF-8 (or console key events when standard input is
// the console), nothing is drawn while the program runs, and the last
// screen is written out as plain lines in UTF-8 when it ends, as on Linux.
#include "host/win32/windows_api.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/win32/host_text.h"
#include "host/win32/terminals.h"

namespace {

class PlainTerminal final : public Terminal {
 public:
  void Open(const char* program_name);
  void Show(const ScreenModel&) override {}
  int NextKey() override;
  // Only Ctrl-C through the console: standard input holds the keys of
  // later questions.
  int LookForBreak() override { return console_break::Take() ? kBreakKey : kNoKey; }
  EndRequest WhyEnd() override { return {1, end_of_input_.c_str()}; }
  uint32_t Milliseconds() override { return static_cast<uint32_t>(GetTickCount64()); }
  void Sleep(unsigned milliseconds) override;
  void Sound(unsigned) override {}
  uint8_t VideoMode() override { return 7; }
  bool MouseOffered() override { return false; }
  [[noreturn]] void End(const ScreenModel& screen, int exit_code, const char* message) override;

 private:
  // The next byte of input, or the next key of the console's input; kEndKey
  // at the end, kNoKey when a break came first.
  int NextByte();
  int NextConsoleKey();

  std::string name_;          // the program's, for messages
  std::string end_of_input_;  // the message when the keys run out
  HANDLE in_ = nullptr;
  bool console_input_ = false;
  bool pipe_ = false;
  KeyDecoder<Utf8Decoder> decoder_;
};

void PlainTerminal::Open(const char* program_name) {
  name_ = program_name;
  end_of_input_ = name_ + ": end of input";
  in_ = GetStdHandle(STD_INPUT_HANDLE);
  console_input_ = IsConsole(in_);
  pipe_ = GetFileType(in_) == FILE_TYPE_PIPE;
}

// A read from a pipe cannot be broken off: look whether bytes are there and
// wait for the break meanwhile.
int PlainTerminal::NextByte() {
  for (;;) {
    if (console_break::Pending()) return kNoKey;
    DWORD available = 0;
    if (pipe_ && PeekNamedPipe(in_, nullptr, 0, nullptr, &available, nullptr) && available == 0) {
      WaitForSingleObject(console_break::Event(), 10);
      continue;
    }
    unsigned char byte;
    DWORD n = 0;
    if (!ReadFile(in_, &byte, 1, &n, nullptr) || n == 0) return kEndKey;
    return byte;
  }
}

int PlainTerminal::NextConsoleKey() {
  for (;;) {
    if (console_break::Pending()) return kNoKey;
    HANDLE waits[2] = {in_, console_break::Event()};
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) continue;
    INPUT_RECORD record;
    DWORD read = 0;
    if (!ReadConsoleInputW(in_, &record, 1, &read)) return kEndKey;
    if (read == 1 && record.EventType == KEY_EVENT) {
      int key = PcKeyFromEvent(record.Event.KeyEvent);
      if (key != kNoKey) return key;
    }
  }
}

int PlainTerminal::NextKey() {
  for (;;) {
    if (console_break::Take()) return kBreakKey;
    int key = console_input_ ? NextConsoleKey() : NextByte();
    if (!console_input_ && key >= 0) key = decoder_.Take(static_cast<unsigned char>(key));
    if (key != kNoKey) return key;
  }
}

void PlainTerminal::Sleep(unsigned milliseconds) {
  WaitForSingleObject(console_break::Event(), milliseconds);
}

// A last screen that standard output did not take (a full disk, a closed
// pipe) is a failure of its own: said, and never exit code 0.
void PlainTerminal::End(const ScreenModel& screen, int exit_code, const char* message) {
  static DWORD failure = ERROR_SUCCESS;  // the first write that failed
  std::fflush(stdout);
  WriteLastScreen(screen, Charset::kUtf8, "\r\n", [](const char* text) {
    if (failure == ERROR_SUCCESS && !WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), text)) failure = GetLastError();
  });
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (message != nullptr) WriteLine(error, message);
  if (failure != ERROR_SUCCESS) {
    WriteLine(error, (name_ + ": cannot write the last screen to standard output: " +
                      host_text::SystemMessage(failure)).c_str());
    if (exit_code == 0) exit_code = 1;
  }
  std::exit(exit_code);
}

}  // namespace

Terminal* OpenPlainTerminal(const char* program_name) {
  static PlainTerminal terminal;
  terminal.Open(program_name);
  return &terminal;
}
