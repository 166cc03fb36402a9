// Text screen model: writing, wrapping and scrolling as a PC console does.
#include "screen_model.h"

void ScreenModel::Clear() {
  for (auto& line : cells)
    for (auto& cell : line) cell = Cell{' ', attribute};
  column = 1;
  row = 1;
}

void ScreenModel::MoveTo(int col, int r) {
  // A position outside 1..80 or 1..25 is ignored, so Put can always index cells with it.
  if (col < 1 || col > kScreenColumns || r < 1 || r > kScreenRows) return;
  column = col;
  row = r;
}

void ScreenModel::Put(uint8_t glyph) {
  cells[row - 1][column - 1] = Cell{glyph, attribute};
  // Filling column 80 wraps at once, so the position never rests past column 80. On row 25 the
  // wrap scrolls.
  if (++column > kScreenColumns) LineEnd();
}

void ScreenModel::LineEnd() {
  column = 1;
  if (row == kScreenRows)
    ScrollUp();
  else
    ++row;
}

void ScreenModel::Back() {
  if (column > 1) {
    --column;
  } else if (row > 1) {
    column = kScreenColumns;
    --row;
  }
}

void ScreenModel::ScrollUp() {
  for (int r = 1; r < kScreenRows; ++r)
    for (int c = 0; c < kScreenColumns; ++c) cells[r - 1][c] = cells[r][c];
  // The new bottom row is blank in the current colours, and row stays at 25.
  for (auto& cell : cells[kScreenRows - 1]) cell = Cell{' ', attribute};
}
