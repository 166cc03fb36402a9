// The last screen as lines of text, which both hosts leave behind when the
// program ends: which rows stay, and how cells become UTF-8 or ASCII.
#ifndef TOLVANE_HOST_COMMON_SCREEN_TEXT_H_
#define TOLVANE_HOST_COMMON_SCREEN_TEXT_H_

#include <string>

#include "platform/screen_model.h"

// The rows that stay after the program ends: 1 to the lowest row that shows
// something, and at least to the row of the text position (that row itself
// only when it holds text or the position is past column 1).
int LastRowToKeep(const ScreenModel& screen);
// A blank, or text in its own background colour: only the background shows.
bool ShowsNothing(Cell cell);
// Number of cells of the row up to its last one that shows something.
int TrimmedLength(const ScreenModel& screen, int row);
// The cell's character in UTF-8 or as its ASCII stand-in; a blank for text
// in its own background colour.
std::string CellText(Cell cell, bool utf8);
// The row's text up to its last non-blank cell, in UTF-8 or ASCII stand-ins.
std::string RowAsText(const ScreenModel& screen, int row, bool utf8);
// Code page 437 text in UTF-8 or as ASCII stand-ins.
std::string TextForTerminal(const char* cp437_text, bool utf8);

#endif  // TOLVANE_HOST_COMMON_SCREEN_TEXT_H_
