// What a screen shows, judged the same way by every display of it: which
// cells show anything, which rows stay readable when the program ends, and
// which cells look different from what a display sent before.
#ifndef TOLVANE_PLATFORM_SCREEN_LOOK_H_
#define TOLVANE_PLATFORM_SCREEN_LOOK_H_

#include "screen_model.h"

// A blank (a space, NUL or 255, the no-break space), or text in its own
// background colour: only the background shows.
bool ShowsNothing(Cell cell);

// Number of cells of the row up to its last one that shows something.
int TrimmedLength(const ScreenModel& screen, int row);

// The rows that stay when the program ends: 1 to the lowest row that shows
// something, and at least to the row of the text position (that row itself
// only when it shows something or the position is past column 1).
int LastRowToKeep(const ScreenModel& screen);

// What a display has sent of the screen, cell by cell as each looks: a cell
// that shows nothing is a blank in its background colour with the text
// colour of what shows before it, so that screens that look alike are
// alike cell for cell and a run of text with blanks in it needs no change
// of colour.
class SentScreen {
 public:
  // Nothing sent counts any more (the display was cleared or resized): the
  // next look finds every cell changed.
  void Forget() {
    for (bool& valid : valid_) valid = false;
  }
  // Takes the row's look as sent; true with the first and last column
  // (1-based) whose look differs from what was sent before, false when
  // none does.
  bool TakeRow(const ScreenModel& screen, int row, int& first, int& last);
  // A cell's look as last taken.
  Cell At(int column, int row) const { return sent_[row - 1][column - 1]; }

 private:
  Cell sent_[kScreenRows][kScreenColumns];
  bool valid_[kScreenRows] = {};  // the row was taken since Forget
};

#endif  // TOLVANE_PLATFORM_SCREEN_LOOK_H_
