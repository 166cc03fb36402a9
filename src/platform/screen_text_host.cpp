// The last screen as lines of text, for the shell after the program ends.
#include <langinfo.h>

#include <cstring>

#include "cp437.h"
#include "terminal_host.h"

bool ShowsNothing(Cell cell) {
  uint8_t g = cell.glyph;
  // A cell shows nothing when it is a blank glyph, or when its four-bit foreground equals its
  // three-bit background.
  return g == ' ' || g == 0 || g == 0xFF || cell.Foreground() == cell.Background();
}

int TrimmedLength(const ScreenModel& screen, int row) {
  int length = kScreenColumns;
  while (length > 0 && ShowsNothing(screen.At(length, row))) --length;
  return length;
}

int LastRowToKeep(const ScreenModel& screen) {
  // Only the text position decides which rows stay, and rows below it are not looked at. With the
  // position at column 1 of a blank row 5, the answer is 4 even when row 6 holds text.
  if (screen.column > 1 || TrimmedLength(screen, screen.row) > 0) return screen.row;
  return screen.row - 1;
}

std::string CellText(Cell cell, bool utf8) {
  // Hidden text becomes a space, so the shell never shows what the screen hid.
  if (ShowsNothing(cell)) return " ";
  if (!utf8) return std::string(1, cp437::ToAscii(cell.glyph));
  char bytes[4];
  // ToUtf8 fills at most the four bytes and returns how many it wrote.
  return std::string(bytes, cp437::ToUtf8(cell.glyph, bytes));
}

std::string RowAsText(const ScreenModel& screen, int row, bool utf8) {
  std::string text;
  // Cells after the last shown one are dropped. Blanks inside the row stay as spaces.
  int length = TrimmedLength(screen, row);
  for (int col = 1; col <= length; ++col) text += CellText(screen.At(col, row), utf8);
  return text;
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}
