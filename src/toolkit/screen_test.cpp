// Frames, cursor shapes, adapter detection and the alert tone.
#include "toolkit/screen.h"

#include <gtest/gtest.h>

#include "fake_terminal.h"

namespace {

// Counts the cells holding the glyph.
int Count(uint8_t glyph) {
  // Looks over the whole 80 by 25 screen.
  int n = 0;
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) n += TheScreen().At(col, row).glyph == glyph;
  return n;
}

TEST(DrawFrame, FullWidthMenuFrame) {
  FakeTerminal terminal;
  GotoXY(10, 10);
  WriteText("inside");
  DrawFrame(1, 1, 80, 18, 9, 0);
  EXPECT_EQ(TheScreen().At(1, 1).glyph, 218);
  EXPECT_EQ(TheScreen().At(80, 1).glyph, 191);
  EXPECT_EQ(TheScreen().At(1, 18).glyph, 192);
  EXPECT_EQ(TheScreen().At(80, 18).glyph, 217);
  // From 1 to 80 each of the two edges has 78 cells between its corners; from 1 to 18 each side
  // has 16.
  EXPECT_EQ(Count(196), 2 * 78);
  EXPECT_EQ(Count(179), 2 * 16);
  EXPECT_EQ(TheScreen().At(1, 17).glyph, 179);
  EXPECT_EQ(TheScreen().At(80, 2).glyph, 179);
  EXPECT_EQ(TextAt(10, 10, 6), "inside") << "the inside is left alone";
  // The top row keeps foreground 9 from end to end.
  EXPECT_TRUE(ColourRun(1, 1, 80, 9));
  EXPECT_EQ(TheScreen().At(1, 1).Background(), 0);
}

TEST(DrawFrame, DegenerateFrames) {
  struct Case {
    int left, top, right, bottom;
    int horizontals, verticals;
  };
  // From 5 to 9 there are three cells between corners, twice over: 6 sides, or 6 edge cells; a
  // span of one leaves none.
  const Case cases[] = {
      {5, 5, 6, 9, 0, 6},  // right = left + 1: corners and sides only
      {5, 5, 9, 6, 6, 0},  // bottom = top + 1: no sides
  };
  for (const Case& c : cases) {
    FakeTerminal terminal;
    DrawFrame(c.left, c.top, c.right, c.bottom, 9, 0);
    EXPECT_EQ(Count(196), c.horizontals);
    EXPECT_EQ(Count(179), c.verticals);
    EXPECT_EQ(Count(218) + Count(191) + Count(192) + Count(217), 4);
  }
  FakeTerminal terminal;
  // All four corners fall on one cell, and the bottom-right, drawn last, is what remains.
  DrawFrame(7, 7, 7, 7, 9, 0);
  EXPECT_EQ(TheScreen().At(7, 7).glyph, 217) << "the last corner written stays";
  EXPECT_EQ(Count(196) + Count(179), 0);
}

TEST(DrawFrame, LeavesItsColoursForTheTextThatFollows) {
  FakeTerminal terminal;
  DrawFrame(1, 7, 30, 9, 9, 0);
  GotoXY(3, 8);
  WriteText("x");
  // Attribute 0x09 is foreground 9 on background 0, still in effect after the frame.
  EXPECT_EQ(TheScreen().At(3, 8).attribute, 0x09);
}

TEST(Cursor, ShapesFollowTheAdapter) {
  struct Case {
    uint8_t mode, start, end;
  };
  // Mode 7 gives the monochrome shape, mode 3 the colour one.
  for (const Case& c : {Case{7, 12, 13}, Case{3, 6, 7}}) {
    FakeTerminal terminal;
    terminal.video_mode_ = c.mode;
    DetectVideoAdapter();
    ShowCursor();
    EXPECT_EQ(TheScreen().cursor_start, c.start);
    EXPECT_EQ(TheScreen().cursor_end, c.end);
    EXPECT_TRUE(TheScreen().CursorVisible());
    HideCursor();
    EXPECT_EQ(TheScreen().cursor_start, 14);
    EXPECT_EQ(TheScreen().cursor_end, 0);
    EXPECT_FALSE(TheScreen().CursorVisible());
  }
}

TEST(Mouse, PresentOnlyWhenTheTerminalOffersOne) {
  for (bool offered : {false, true}) {
    FakeTerminal terminal;
    terminal.mouse_ = offered;
    DetectMouse();
    EXPECT_EQ(MousePresent, offered);
  }
}

TEST(AlertTone, TwoTonesWithoutGapThenSilence) {
  FakeTerminal terminal;
  AlertTone();
  // The second tone follows the first pause directly, and a tone of 0 closes the sequence in
  // silence.
  EXPECT_EQ(terminal.events_,
            (std::vector<FakeTerminal::Event>{
                {"tone", 800}, {"pause", 150}, {"tone", 600}, {"pause", 100}, {"tone", 0}}));
}

}  // namespace
