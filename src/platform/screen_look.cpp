// What a screen shows: the one rule every display and the console follow.
#include "screen_look.h"

bool ShowsNothing(Cell cell) {
  uint8_t g = cell.glyph;
  // Background keeps only three bits and Foreground keeps four. So bright blue on blue (0x19)
  // shows, because 9 is not 1.
  return g == ' ' || g == 0 || g == 0xFF || cell.Foreground() == cell.Background();
}

int TrimmedLength(const ScreenModel& screen, int row) {
  int length = kScreenColumns;
  while (length > 0 && ShowsNothing(screen.At(length, row))) --length;
  return length;
}

int LastRowToKeep(const ScreenModel& screen) {
  // Looking from row 25 upward finds the lowest row below the text position that shows something.
  for (int row = kScreenRows; row > screen.row; --row)
    if (TrimmedLength(screen, row) > 0) return row;
  if (screen.column > 1 || TrimmedLength(screen, screen.row) > 0) return screen.row;
  return screen.row - 1;
}

bool SentScreen::TakeRow(const ScreenModel& screen, int row, int& first, int& last) {
  first = 0;
  last = -1;
  // The pen starts as light grey. A blank keeps its background bits and takes the text colour of
  // the last shown cell, so blanks after a yellow 'D' (0x0E) become {' ', 0x0E}.
  uint8_t pen = 0x07;
  for (int col = 1; col <= kScreenColumns; ++col) {
    Cell look = screen.At(col, row);
    if (ShowsNothing(look))
      look = Cell{' ', static_cast<uint8_t>((look.attribute & 0x70) | pen)};
    else
      pen = look.Foreground();
    Cell& sent = sent_[row - 1][col - 1];
    // A row not taken since Forget counts every cell as changed.
    if (valid_[row - 1] && sent == look) continue;
    sent = look;
    // Only the first changed cell sets first, because last stays below first until then.
    if (last < first) first = col;
    last = col;
  }
  valid_[row - 1] = true;
  return last >= first;
}
