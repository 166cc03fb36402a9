// What a screen shows: blanks and hidden text, the rows that stay, and the
// cells a display must send again.
#include "platform/screen_look.h"

#include <gtest/gtest.h>

#include <vector>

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

TEST(ScreenLook, BlanksAndTextInItsBackgroundShowNothing) {
  struct Case {
    Cell cell;
    bool nothing;
  };
  const Case cases[] = {
      {{' ', 0x07}, true},   {{0x00, 0x07}, true},  {{0xFF, 0x07}, true},  // 255: no-break space
      {{0xFF, 0x1E}, true},  {{'x', 0x00}, true},   {{'x', 0x11}, true},
      {{'x', 0x07}, false},  {{0xFE, 0x0F}, false}, {{0xDB, 0x10}, false},
      {{'x', 0x19}, false},  // bright blue on blue: the background has no bright half
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShowsNothing(c.cell), c.nothing) << int(c.cell.glyph) << " in " << int(c.cell.attribute);
}

TEST(ScreenLook, KeepsEveryRowThatShowsSomethingAndRowsUpToTheTextPosition) {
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
      {"position at column 1 of a row with text", {"one", "two"}, 1, 2, 2},
      {"text below the position", {"one", "", "three", "", "", "six"}, 1, 2, 6},
      {"a row of no-break spaces", {"one", "\xFF\xFF"}, 1, 2, 1},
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

TEST(ScreenLook, RowsAreTrimmedAfterTheirLastShownCell) {
  ScreenModel screen = ScreenWith({"\xFE TL-UTILS Completed.   ", "caf\x82 \xFF\xFF", ""});
  EXPECT_EQ(TrimmedLength(screen, 1), 21);
  EXPECT_EQ(TrimmedLength(screen, 2), 4);
  EXPECT_EQ(TrimmedLength(screen, 3), 0);
  screen.MoveTo(1, 4);
  for (int i = 0; i < kScreenColumns; ++i) screen.Put('x');
  EXPECT_EQ(TrimmedLength(screen, 4), kScreenColumns) << "a full row keeps its last column";
}

// A cell is sent again only when its look changes: a blank stays a blank
// whatever was hidden in it, and takes the text colour before it.
TEST(ScreenLook, ADisplaySendsOnlyTheCellsWhoseLookChanged) {
  ScreenModel screen = ScreenWith({"ab  cd"});
  SentScreen sent;
  int first = 0, last = 0;
  ASSERT_TRUE(sent.TakeRow(screen, 1, first, last));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, kScreenColumns) << "everything is new";
  EXPECT_FALSE(sent.TakeRow(screen, 1, first, last));

  screen.MoveTo(3, 1);
  screen.attribute = 0x00;
  screen.Put('h');  // hidden: looks like the blank it replaces
  screen.attribute = 0x07;
  screen.Put(0xFF);
  EXPECT_FALSE(sent.TakeRow(screen, 1, first, last));

  screen.MoveTo(6, 1);
  screen.attribute = 0x0E;
  screen.Put('D');
  ASSERT_TRUE(sent.TakeRow(screen, 1, first, last));
  EXPECT_EQ(first, 6);
  EXPECT_EQ(last, kScreenColumns) << "the blanks after it now carry its colour";
  EXPECT_EQ(sent.At(7, 1), (Cell{' ', 0x0E}));

  sent.Forget();
  ASSERT_TRUE(sent.TakeRow(screen, 2, first, last));
  EXPECT_EQ(last - first + 1, kScreenColumns);
}

}  // namespace
