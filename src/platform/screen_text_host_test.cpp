/*
 * Tests the text the shell gets after the program ends: which rows stay, how each row is trimmed
 * and turned into UTF-8 or ASCII, and that hidden text reads as blank. It also checks that a row
 * filled to column 80 keeps its last cell.
 */
#include <gtest/gtest.h>

#include "terminal_host.h"

namespace {

// Writes each row from the top and ends it with LineEnd. This leaves the position at column 1 of
// the row after the last, which the tests then move with MoveTo.
ScreenModel ScreenWith(std::initializer_list<const char*> rows) {
  ScreenModel screen;
  screen.Clear();
  for (const char* text : rows) {
    for (const char* p = text; *p != 0; ++p) screen.Put(static_cast<uint8_t>(*p));
    screen.LineEnd();
  }
  return screen;
}

TEST(ScreenText, KeepsRowsUpToTheTextPosition) {
  struct Case {
    int column, row;
    int last;
  };
  ScreenModel screen = ScreenWith({"one", "", "three", "", "", "six"});
  // {1,5,4}: blank row 5 at column 1 is not kept, although row 6 holds "six". {2,5,5}: a position
  // past column 1 keeps its row.
  for (Case c : {Case{1, 5, 4}, Case{1, 6, 6}, Case{2, 5, 5}, Case{1, 1, 1}, Case{1, 2, 1},
                 Case{1, 3, 3}}) {
    screen.MoveTo(c.column, c.row);
    EXPECT_EQ(LastRowToKeep(screen), c.last) << c.column << "," << c.row;
  }
  ScreenModel blank;
  blank.Clear();
  // A blank screen with the position at 1,1 keeps no rows.
  EXPECT_EQ(LastRowToKeep(blank), 0);
}

TEST(ScreenText, RowsAreTrimmedAndConverted) {
  ScreenModel screen = ScreenWith({"\xFE TL-UTILS Completed.   ", "\xDA\xC4\xBF caf\x82 \xFF"});
  // 21 counts "\xFE TL-UTILS Completed." without its three trailing spaces.
  EXPECT_EQ(TrimmedLength(screen, 1), 21);
  EXPECT_EQ(RowAsText(screen, 1, true), "■ TL-UTILS Completed.");
  EXPECT_EQ(RowAsText(screen, 1, false), "# TL-UTILS Completed.");
  EXPECT_EQ(RowAsText(screen, 2, true), "┌─┐ café");
  // The trailing 0xFF of row 2 is trimmed like a space.
  EXPECT_EQ(RowAsText(screen, 2, false), "+-+ cafe");
  EXPECT_EQ(RowAsText(screen, 3, true), "");
}

TEST(ScreenText, TextInItsOwnBackgroundColourIsBlank) {
  ScreenModel screen = ScreenWith({"shown"});
  // Black on black hides "hidden".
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
  // The 80th Put wraps the position to row 2, but row 1 keeps all 80 cells.
  for (int i = 0; i < kScreenColumns; ++i) screen.Put('x');
  EXPECT_EQ(TrimmedLength(screen, 1), kScreenColumns);
  EXPECT_EQ(RowAsText(screen, 1, false), std::string(kScreenColumns, 'x'));
}

}  // namespace
