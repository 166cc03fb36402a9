// Cells and texts in the code page in force as the bytes a host writes out.
#include "host/common/screen_text.h"

#include "platform/code_page.h"

namespace {

int GlyphText(uint8_t glyph, Charset charset, char* out) {
  if (charset == Charset::kUtf8) return code_page::ToUtf8(glyph, out);
  out[0] = code_page::ToAscii(glyph);
  return 1;
}

// The row up to its last cell that shows something, each cell's glyph (a
// blank where it shows nothing) written by put; gives the length.
template <typename Put>
int RowWith(const ScreenModel& screen, int row, char (&out)[kRowTextSize], Put put) {
  int n = 0;
  int length = TrimmedLength(screen, row);
  for (int col = 1; col <= length; ++col) {
    Cell cell = screen.At(col, row);
    n += put(ShowsNothing(cell) ? ' ' : cell.glyph, out + n);
  }
  out[n] = 0;
  return n;
}

}  // namespace

int CellText(Cell cell, Charset charset, char* out) {
  return GlyphText(ShowsNothing(cell) ? ' ' : cell.glyph, charset, out);
}

int RowText(const ScreenModel& screen, int row, Charset charset, char (&out)[kRowTextSize]) {
  return RowWith(screen, row, out, [charset](uint8_t glyph, char* at) { return GlyphText(glyph, charset, at); });
}

int RowBytes(const ScreenModel& screen, int row, char (&out)[kRowTextSize]) {
  return RowWith(screen, row, out, [](uint8_t glyph, char* at) {
    *at = static_cast<char>(glyph);
    return 1;
  });
}

void WriteLastScreen(const ScreenModel& screen, Charset charset, const char* line_end,
                     void (*write)(const char* text)) {
  for (int row = 1; row <= LastRowToKeep(screen); ++row) {
    char line[kRowTextSize];
    RowText(screen, row, charset, line);
    write(line);
    write(line_end);
  }
}

void TextForTerminal(const char* text, Charset charset, char* out, int size) {
  int n = 0;
  for (const char* p = text; *p != 0; ++p) {
    char bytes[4];
    int count = GlyphText(static_cast<uint8_t>(*p), charset, bytes);
    if (n + count > size - 1) break;
    for (int i = 0; i < count; ++i) out[n++] = bytes[i];
  }
  if (size > 0) out[n] = 0;
}
