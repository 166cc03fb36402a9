// TL-CONVERT's one run: moves a first-release installation into the release
// 1.1 layout.
#ifndef TOLVANE_CONVERT_CONVERT_LAYOUT_H_
#define TOLVANE_CONVERT_CONVERT_LAYOUT_H_

void ConvertLayout();

#endif  // TOLVANE_CONVERT_CONVERT_LAYOUT_H_
