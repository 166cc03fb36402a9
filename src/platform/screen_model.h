// The PC text screen as a model: 80x25 cells of a code page 437 byte and a
// colour attribute, the text position, the current colours and the cursor
// shape. The console writes into it; a terminal shows it.
#ifndef TOLVANE_PLATFORM_SCREEN_MODEL_H_
#define TOLVANE_PLATFORM_SCREEN_MODEL_H_

#include <cstdint>

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

struct Cell {
  uint8_t glyph = ' ';
  uint8_t attribute = 0x07;  // text colour in the low nibble, background above

  bool operator==(const Cell& o) const = default;
  uint8_t Foreground() const { return attribute & 0x0F; }
  uint8_t Background() const { return (attribute >> 4) & 0x07; }
};

struct ScreenModel {
  Cell cells[kScreenRows][kScreenColumns];
  int column = 1;  // text position, 1-based
  int row = 1;
  uint8_t attribute = 0x07;
  uint8_t cursor_start = 6;  // scan lines of the cursor shape
  uint8_t cursor_end = 7;

  const Cell& At(int col, int r) const { return cells[r - 1][col - 1]; }
  // The cursor is visible unless its start line lies below the character
  // box's last line or after its end line, as the video hardware shows it.
  bool CursorVisible() const {
    return (cursor_start & 0x20) == 0 && cursor_start <= cursor_end && cursor_start < 16;
  }

  void Clear();
  void MoveTo(int col, int r);
  void SetForeground(uint8_t colour) {
    attribute = static_cast<uint8_t>((attribute & 0xF0) | (colour & 0x0F));
  }
  void SetBackground(uint8_t colour) {
    attribute = static_cast<uint8_t>((attribute & 0x0F) | ((colour & 0x07) << 4));
  }
  void Put(uint8_t glyph);  // writes at the text position and moves on
  void LineEnd();           // column 1 of the next row
  void Back();              // one cell back, over the start of a row
  void ScrollUp();
};

#endif  // TOLVANE_PLATFORM_SCREEN_MODEL_H_
