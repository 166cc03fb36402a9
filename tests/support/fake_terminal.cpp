// Recording stand-in for the terminal, and screen helpers for tests.
#include "fake_terminal.h"

// Installs this object as the console's terminal, so the program's screens and key reads come
// here.
FakeTerminal::FakeTerminal() { InitConsole(this); }

void FakeTerminal::Type(const std::string& text) {
  for (unsigned char c : text) keys_.push_back(c);
}

int FakeTerminal::NextKey() {
  // Throwing ends the workflow when the script has no keys left, instead of leaving it waiting.
  if (next_key_ >= keys_.size()) throw OutOfKeys{};
  return keys_[next_key_++];
}

void FakeTerminal::Show(const ScreenModel& screen) {
  ++shows_;
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenColumns; ++col) {
      Cell cell = screen.At(col, row);
      // Only whether a non-blank cell in colour 12 appeared on any shown screen is kept. The
      // screens themselves are not stored.
      if (cell.Foreground() == 12 && cell.glyph != ' ') light_red_shown_ = true;
    }
}

int FakeTerminal::LookForBreak() {
  // Every call counts as a look. At exactly the chosen look, a break is reported without taking a
  // scripted key.
  if (break_at_look_ > 0 && ++looks_ == break_at_look_) return kBreakKey;
  if (next_key_ >= keys_.size()) return kNoKey;
  if (keys_[next_key_] == kEndKey) return kEndKey;
  if (keys_[next_key_] != kBreakKey) return kNoKey;
  ++next_key_;
  return kBreakKey;
}

void FakeTerminal::End(const ScreenModel&, int code, const char* message) {
  throw ProgramEnded{code, message ? message : ""};
}

std::string RowText(int row) { return TextAt(1, row, kScreenColumns); }

std::string TextAt(int column, int row, int length) {
  std::string text;
  // The loop stops at the last column, so a length past the right edge gives a shorter string.
  for (int c = column; c < column + length && c <= kScreenColumns; ++c)
    text += static_cast<char>(TheScreen().At(c, row).glyph);
  return text;
}

int ColourAt(int column, int row) { return TheScreen().At(column, row).Foreground(); }

bool ColourRun(int column, int row, int length, int colour) {
  // A length of 0 or less gives true.
  for (int c = column; c < column + length; ++c)
    if (ColourAt(c, row) != colour) return false;
  return true;
}
