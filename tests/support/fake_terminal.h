// A recording stand-in for the terminal: keys come from a script, pauses and
// tones are written down instead of taking time, and the end of the program
// becomes a ProgramEnded exception that a test catches.
#ifndef TOLVANE_TESTS_FAKE_TERMINAL_H_
#define TOLVANE_TESTS_FAKE_TERMINAL_H_

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/terminal.h"

struct ProgramEnded {
  int exit_code;
  std::string message;
};

// Thrown when the script runs out of keys while the program waits for one.
struct OutOfKeys {};

class FakeTerminal : public Terminal {
 public:
  // One event of the clock or the speaker, in the order they happened:
  // {"pause", ms} or {"tone", hz} (0 for silence).
  struct Event {
    std::string kind;
    unsigned value;
    bool operator==(const Event&) const = default;
  };

  // Installs this terminal into the console.
  FakeTerminal();
  // The console forgets this terminal: code run later without one (the
  // file services' progress) finds none rather than a dead one.
  ~FakeTerminal() { InitConsole(nullptr); }

  // Queues keys: each byte of the text is one key ("\r" is Enter).
  void Type(const std::string& text);
  void TypeKey(int key) { keys_.push_back(key); }
  // A line of text followed by Enter.
  void TypeLine(const std::string& text) { Type(text + "\r"); }

  void Show(const ScreenModel& screen) override;
  // The scripted keys in order, kBreakKey, kResizedKey and kEndKey among
  // them.
  int NextKey() override;
  // Ctrl-C is typed when the next scripted key is kBreakKey (it is taken),
  // or at the break_at_look_-th look (counted from 1); the end is asked for
  // when the next scripted key is kEndKey (it stays).
  int LookForBreak() override;
  EndRequest WhyEnd() override { return end_request_; }
  // The clock moves on by clock_step_ at every look, and by every pause.
  uint32_t Milliseconds() override { return clock_ += clock_step_; }
  void Sleep(unsigned ms) override {
    events_.push_back({"pause", ms});
    clock_ += ms;
  }
  void Sound(unsigned hz) override { events_.push_back({"tone", hz}); }
  uint8_t VideoMode() override { return video_mode_; }
  bool MouseOffered() override { return mouse_; }
  bool ShowsLinePieces() override { return line_pieces_; }
  [[noreturn]] void End(const ScreenModel&, int code, const char* message) override;

  std::vector<Event> events_;
  std::vector<int> keys_;
  size_t next_key_ = 0;
  int shows_ = 0;
  uint8_t video_mode_ = 3;
  bool mouse_ = false;
  bool line_pieces_ = true;  // false: a display with ASCII stand-ins only
  uint32_t clock_ = 0;
  uint32_t clock_step_ = 0;
  int break_at_look_ = 0;
  int looks_ = 0;
  EndRequest end_request_;  // what kEndKey asks for
  // Some text in light red (a message of trouble) was on a screen shown.
  bool light_red_shown_ = false;
};

// The text of a screen row (1-based) as code page 437 bytes, all 80 columns.
std::string RowText(int row);
// The text of a row from column `column`, `length` cells long.
std::string TextAt(int column, int row, int length);
// The colour of the cell (text colour 0-15).
int ColourAt(int column, int row);
// True when every cell from `column` on holds `length` cells of the colour.
bool ColourRun(int column, int row, int length, int colour);

#endif  // TOLVANE_TESTS_FAKE_TERMINAL_H_
