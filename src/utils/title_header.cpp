// The framed header with block-letter title and note, the title in line
// pieces or in ASCII as the display can show it.
#include "utils/title_header.h"

#include "platform/console.h"
#include "toolkit/screen.h"

namespace {
const uint8_t kArtColours[3] = {kLightCyan, kCyan, kLightBlue};
}  // namespace

void DrawTitleHeader(const TitleArt& title, const char* const note[3], int note_column) {
  const char* const* art = LinePiecesShown() ? title.pieces : title.ascii;
  DrawFrame(1, 1, 80, 5, kLightBlue, kBlack);
  for (int i = 0; i < 3; ++i) {
    GotoXY(3, 2 + i);
    SetTextColor(kArtColours[i]);
    WriteText(art[i]);
    WriteLineEnd();
  }
  SetTextColor(kWhite);
  for (int i = 0; i < 3; ++i) {
    GotoXY(note_column, 2 + i);
    WriteText(note[i]);
    WriteLineEnd();
  }
}
