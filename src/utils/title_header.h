// The framed header of the setup and catalogue screens: rows 1 to 5, a
// title in block letters and a three-line note beside it.
#ifndef TOLVANE_UTILS_TITLE_HEADER_H_
#define TOLVANE_UTILS_TITLE_HEADER_H_

#include "utils/title_art.h"

// The title's three lines stand at (3,2) to (3,4) in light cyan, cyan and
// light blue, in line pieces, or in ASCII where the display shows no line
// pieces; the note's lines at (note_column,2) to (note_column,4) in white.
// Each line is followed by a line end. White stays in effect.
void DrawTitleHeader(const TitleArt& title, const char* const note[3], int note_column);

#endif  // TOLVANE_UTILS_TITLE_HEADER_H_
