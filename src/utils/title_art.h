// The block-letter titles of the setup and catalogue screens, each drawn
// twice: in the PC's line pieces, and in plain ASCII for displays that show
// no line pieces, where the pieces' stand-ins would hide the word.
#ifndef TOLVANE_UTILS_TITLE_ART_H_
#define TOLVANE_UTILS_TITLE_ART_H_

struct TitleArt {
  const char* pieces[3];  // code page 437 line pieces
  const char* ascii[3];   // _ | / \ ( ), each row as wide as its pieces row
};

extern const TitleArt kConfigurationTitle;  // 35 columns
extern const TitleArt kAddCategoriesTitle;  // 39 columns

#endif  // TOLVANE_UTILS_TITLE_ART_H_
