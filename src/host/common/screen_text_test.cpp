// The last screen as text: how cells become UTF-8 or ASCII stand-ins.
#include <gtest/gtest.h>

#include <vector>

#include "host/common/screen_text.h"

namespace {

ScreenModel ScreenWith(const std::vector<const char*>& rows) {
  ScreenModel screen;
  screen.Clear();
  for (const char* text : rows) {
    for (const char* p = text; *p != 0; ++p) screen.Put(static_cast<uint8_t>(*p));
    screen.LineEnd();
  }
  return screen;
}

TEST(ScreenText, RowsAreTrimmedAndConverted) {
  ScreenModel screen = ScreenWith({"\xFE TL-UTILS Completed.   ", "\xDA\xC4\xBF caf\x82 \xFF"});
  EXPECT_EQ(RowAsText(screen, 1, true), "■ TL-UTILS Completed.");
  EXPECT_EQ(RowAsText(screen, 1, false), "# TL-UTILS Completed.");
  EXPECT_EQ(RowAsText(screen, 2, true), "┌─┐ café");
  EXPECT_EQ(RowAsText(screen, 2, false), "+-+ cafe");
  EXPECT_EQ(RowAsText(screen, 3, true), "");
  EXPECT_EQ(TextForTerminal("\x8E \xFE", true), "Ä ■");
  EXPECT_EQ(TextForTerminal("\x8E \xFE", false), "A #");
}

TEST(ScreenText, TextInItsOwnBackgroundColourIsBlank) {
  ScreenModel screen = ScreenWith({"shown"});
  screen.attribute = 0x00;
  screen.MoveTo(7, 1);
  for (const char* p = "hidden"; *p != 0; ++p) screen.Put(static_cast<uint8_t>(*p));
  screen.MoveTo(3, 2);
  screen.Put('x');
  EXPECT_EQ(RowAsText(screen, 1, false), "shown");
  EXPECT_EQ(RowAsText(screen, 2, true), "");
  EXPECT_EQ(CellText(screen.At(7, 1), true), " ");
  EXPECT_EQ(CellText(Cell{0xFE, 0x0F}, true), "■");
}

}  // namespace
