// The last screen as lines of text, for the shell or the console after the
// program ends.
#include "host/common/screen_text.h"

#include "platform/cp437.h"

namespace {

std::string GlyphText(uint8_t glyph, bool utf8) {
  if (!utf8) return std::string(1, cp437::ToAscii(glyph));
  char bytes[4];
  return std::string(bytes, cp437::ToUtf8(glyph, bytes));
}

}  // namespace

std::string CellText(Cell cell, bool utf8) {
  return ShowsNothing(cell) ? " " : GlyphText(cell.glyph, utf8);
}

std::string RowAsText(const ScreenModel& screen, int row, bool utf8) {
  std::string text;
  int length = TrimmedLength(screen, row);
  for (int col = 1; col <= length; ++col) text += CellText(screen.At(col, row), utf8);
  return text;
}

std::string TextForTerminal(const char* cp437_text, bool utf8) {
  std::string text;
  for (const char* p = cp437_text; *p != 0; ++p) text += GlyphText(static_cast<uint8_t>(*p), utf8);
  return text;
}
