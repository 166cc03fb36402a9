// The last screen as text: how cells become code page bytes, UTF-8 or ASCII
// stand-ins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/common/screen_text.h"

namespace {

constexpr Charset kUtf8 = Charset::kUtf8, kAscii = Charset::kAscii;

// Each text starts where the last LineEnd left the cursor, so the first text is row 1.
ScreenModel ScreenWith(const std::vector<const char*>& rows) {
  ScreenModel screen;
  screen.Clear();
  for (const char* text : rows) {
    for (const char* p = text; *p != 0; ++p) screen.Put(static_cast<uint8_t>(*p));
    screen.LineEnd();
  }
  return screen;
}

// The row in the charset, or in the code page's bytes for none.
std::string Row(const ScreenModel& screen, int row, const Charset* charset) {
  char text[kRowTextSize];
  // The length given must match the text up to its NUL.
  int length = charset != nullptr ? RowText(screen, row, *charset, text) : RowBytes(screen, row, text);
  EXPECT_EQ(length, static_cast<int>(std::string(text).size()));
  return text;
}

std::string ForTerminal(const char* bytes, Charset charset, int size = 64) {
  // Size must stay within the 64 bytes of this buffer.
  char text[64];
  TextForTerminal(bytes, charset, text, size);
  return text;
}

TEST(ScreenText, RowsAreTrimmedAndConverted) {
  // Trailing blanks are trimmed, and so is the trailing 0xFF of row 2. Row 3 was never written and
  // comes out empty.
  ScreenModel screen = ScreenWith({"\xFE TL-UTILS Completed.   ", "\xDA\xC4\xBF caf\x82 \xFF"});
  EXPECT_EQ(Row(screen, 1, &kUtf8), "■ TL-UTILS Completed.");
  EXPECT_EQ(Row(screen, 1, &kAscii), "# TL-UTILS Completed.");
  EXPECT_EQ(Row(screen, 1, nullptr), "\xFE TL-UTILS Completed.");
  EXPECT_EQ(Row(screen, 2, &kUtf8), "┌─┐ café");
  EXPECT_EQ(Row(screen, 2, &kAscii), "+-+ cafe");
  EXPECT_EQ(Row(screen, 3, &kUtf8), "");
  EXPECT_EQ(ForTerminal("\x8E \xFE", Charset::kUtf8), "Ä ■");
  EXPECT_EQ(ForTerminal("\x8E \xFE", Charset::kAscii), "A #");
  // Size 4 leaves room for 3 bytes. "ab" takes 2 and "■" needs 3 in UTF-8, so the whole character
  // is left out.
  EXPECT_EQ(ForTerminal("ab\xFE", Charset::kUtf8, 4), "ab") << "no character is cut in half";
}

TEST(ScreenText, CellsThatShowNothingAreBlanks) {
  ScreenModel screen = ScreenWith({"shown"});
  // With attribute 0, the cells written until 0x07 show nothing. So "hidden" and "x" read as
  // blanks, and row 2 trims to "".
  screen.attribute = 0x00;
  screen.MoveTo(7, 1);
  for (const char* p = "hidden"; *p != 0; ++p) screen.Put(static_cast<uint8_t>(*p));
  screen.MoveTo(3, 2);
  screen.Put('x');
  screen.attribute = 0x07;
  screen.MoveTo(1, 3);
  // Row 3 is filled to its last column, 0xDB and 0xFF in turn. The expected text is one cell
  // shorter, its last cell trimmed like a blank.
  for (int i = 0; i < kScreenColumns; ++i) screen.Put(i % 2 != 0 ? 0xFF : 0xDB);
  EXPECT_EQ(Row(screen, 1, nullptr), "shown");
  EXPECT_EQ(Row(screen, 2, &kUtf8), "");
  std::string blocks;
  for (int i = 0; i < kScreenColumns - 1; ++i) blocks += i % 2 != 0 ? " " : "█";
  EXPECT_EQ(Row(screen, 3, &kUtf8), blocks) << "a full row, its no-break spaces blank";
  char cell[4];
  // A cell that shows nothing gives a single blank byte.
  EXPECT_EQ(CellText(screen.At(7, 1), Charset::kUtf8, cell), 1);
  EXPECT_EQ(cell[0], ' ');
}

}  // namespace
