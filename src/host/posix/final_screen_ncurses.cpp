// The last screen on the shell's screen after ncurses has left, coloured
// through terminfo: many terminals bring back their main screen when a
// program leaves the alternate one, and the program's last words would be
// lost with it.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include <cstdio>

#include "host/posix/terminals.h"

namespace {

int PutChar(int c) { return std::putchar(c); }

}  // namespace

// Light grey on black is left to the shell's own colours.
void EmitPen(uint8_t attribute, Palette palette) {
  EmitTerminfo(TerminfoString("sgr0"));
  if (attribute == 0x07) return;
  int foreground = attribute & 15, background = (attribute >> 4) & 7;
  bool bold = palette == Palette::kBoldBright && (foreground & 8) != 0;
  if (bold) EmitTerminfo(TerminfoString("bold"));
  EmitTerminfo(tiparm(TerminfoString("setaf"), CursesColour(bold ? foreground & 7 : foreground)));
  if (background != 0 && TerminfoString("setab") != nullptr)
    EmitTerminfo(tiparm(TerminfoString("setab"), CursesColour(background)));
}

// PC colour numbers 0 to 7 and the curses colours that look like them.
short CursesColour(int pc_colour) {
  static constexpr short kColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                       COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  return static_cast<short>(kColour[pc_colour & 7] + (pc_colour & 8));
}

const char* TerminfoString(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1) || *value == 0) return nullptr;
  return value;
}

void EmitTerminfo(const char* capability) {
  if (capability != nullptr) tputs(capability, 1, PutChar);
}

void PrintFinalScreen(const ScreenModel& screen, bool utf8, Palette palette) {
  bool colour = palette != Palette::kMonochrome && TerminfoString("setaf") != nullptr &&
                TerminfoString("sgr0") != nullptr;
  for (int row = 1; row <= LastRowToKeep(screen); ++row) {
    uint8_t pen = 0x07;
    for (int col = 1; col <= TrimmedLength(screen, row); ++col) {
      Cell cell = screen.At(col, row);
      if (colour && !ShowsNothing(cell) && cell.attribute != pen) EmitPen(pen = cell.attribute, palette);
      char text[4];
      std::fwrite(text, 1, static_cast<size_t>(CellText(cell, CharsetFor(utf8), text)), stdout);
    }
    if (pen != 0x07) EmitTerminfo(TerminfoString("sgr0"));
    std::putchar('\n');
  }
}
