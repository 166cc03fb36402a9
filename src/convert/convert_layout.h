// TL-CONVERT's one run: moves a first-release installation (catalogue, word
// total and CATEGORY.001 to CATEGORY.060 beside the door, a three-line
// TOLVANE.CFG) into the release 1.1 layout (all of them in CATEGORY, and a
// fourth line in TOLVANE.CFG that names it). Originals still beside a door
// whose TOLVANE.CFG names CATEGORY already are moved there too. Nothing is
// erased before every file has been copied whole.
#ifndef TOLVANE_CONVERT_CONVERT_LAYOUT_H_
#define TOLVANE_CONVERT_CONVERT_LAYOUT_H_

// Returns the program's exit code: 0 after a conversion and in every orderly
// end, 1 when something kept the conversion from being made.
int ConvertLayout();

#endif  // TOLVANE_CONVERT_CONVERT_LAYOUT_H_
