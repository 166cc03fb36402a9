// The last screen as lines of text, which both hosts leave behind when the
// program ends: which rows stay, and how cells become UTF-8 or ASCII.
#ifndef TOLVANE_HOST_COMMON_SCREEN_TEXT_H_
#define TOLVANE_HOST_COMMON_SCREEN_TEXT_H_

#include <string>

#include "platform/screen_look.h"

// The cell's character in UTF-8 or as its ASCII stand-in; a blank for text
// in its own background colour.
std::string CellText(Cell cell, bool utf8);
// The row's text up to its last non-blank cell, in UTF-8 or ASCII stand-ins.
std::string RowAsText(const ScreenModel& screen, int row, bool utf8);
// Code page 437 text in UTF-8 or as ASCII stand-ins.
std::string TextForTerminal(const char* cp437_text, bool utf8);

#endif  // TOLVANE_HOST_COMMON_SCREEN_TEXT_H_
