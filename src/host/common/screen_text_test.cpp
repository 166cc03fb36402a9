// The last screen as text: which rows stay, and how cells become text.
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

TEST(ScreenText, KeepsEveryRowThatShowsSomethingAndRowsUpToTheTextPosition) {
  struct Case {
    const char* what;
    std::vector<const char*> rows;
    int column, row;
    int last;
  };
  const Case cases[] = {
      {"blank rows down to the position", {"one"}, 1, 4, 3},
      {"position after text", {"one"}, 4, 1, 1},
      {"position past column 1 of a blank row", {"one"}, 2, 3, 3},
      {"position at column 1 of a blank row", {"one", ""}, 1, 2, 1},
      {"text below the position", {"one", "", "three", "", "", "six"}, 1, 2, 6},
      {"a blank screen", {}, 1, 1, 0},
  };
  for (const Case& c : cases) {
    ScreenModel screen = ScreenWith(c.rows);
    screen.MoveTo(c.column, c.row);
    EXPECT_EQ(LastRowToKeep(screen), c.last) << c.what;
  }
  ScreenModel hidden = ScreenWith({"one"});
  hidden.MoveTo(1, 9);
  hidden.attribute = 0x11;  // blue on blue
  hidden.Put('x');
  hidden.MoveTo(1, 2);
  EXPECT_EQ(LastRowToKeep(hidden), 1) << "text in its background colour shows nothing";
}

TEST(ScreenText, RowsAreTrimmedAndConverted) {
  ScreenModel screen = ScreenWith({"\xFE TL-UTILS Completed.   ", "\xDA\xC4\xBF caf\x82 \xFF"});
  EXPECT_EQ(TrimmedLength(screen, 1), 21);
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
  EXPECT_EQ(RowAsText(screen, 1, false), "shown");
  EXPECT_EQ(CellText(screen.At(7, 1), true), " ");
  EXPECT_EQ(CellText(Cell{0xFE, 0x0F}, true), "■");
}

TEST(ScreenText, AFullRowKeepsItsLastColumn) {
  ScreenModel screen;
  screen.Clear();
  for (int i = 0; i < kScreenColumns; ++i) screen.Put('x');
  EXPECT_EQ(TrimmedLength(screen, 1), kScreenColumns);
  EXPECT_EQ(RowAsText(screen, 1, false), std::string(kScreenColumns, 'x'));
}

}  // namespace
