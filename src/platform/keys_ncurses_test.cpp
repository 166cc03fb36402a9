// Checks PcKeyFromCurses against a table of curses statuses and characters, each with the PC key
// it must give. The table covers line ends and backspaces in both their character and key-code
// forms, control bytes, characters turned into code page bytes, function and cursor keys, and
// inputs that must give kNoKey. The define comes before the curses header so that the header
// declares its wide-character calls and wint_t.
#define NCURSES_WIDECHAR 1
#include <gtest/gtest.h>
#include <ncursesw/curses.h>

#include "terminal_host.h"

namespace {

// One input as curses reports it, with the PC key it must give.
struct Case {
  int status;
  wint_t ch;
  int key;
};

TEST(PcKeyFromCurses, MapsTerminalKeysToPcKeys) {
  // For example, KEY_F(10) gives kExtendedKey + 0x3B + 9, which is kExtendedKey + kF10. L'é' is
  // not a control byte, and the table gives 0x82, so 0x82 comes back.
  const Case cases[] = {
      {OK, '\r', 13},
      {OK, '\n', 13},
      {KEY_CODE_YES, KEY_ENTER, 13},
      {OK, 127, 8},
      {OK, 8, 8},
      {KEY_CODE_YES, KEY_BACKSPACE, 8},
      {OK, 27, 27},
      {OK, 3, kBreakKey},
      {OK, '\t', 9},
      {OK, 'a', 'a'},
      {OK, L'é', 0x82},
      {OK, L'■', 0xFE},
      {OK, L'€', kNoKey},
      {OK, L'☺', kNoKey},  // a symbol of a control byte is not typed text
      {KEY_CODE_YES, KEY_F(1), kExtendedKey + scan::kF1},
      {KEY_CODE_YES, KEY_F(10), kExtendedKey + scan::kF10},
      {KEY_CODE_YES, KEY_F(11), kExtendedKey + scan::kF11},
      {KEY_CODE_YES, KEY_F(12), kExtendedKey + scan::kF12},
      {KEY_CODE_YES, KEY_UP, kExtendedKey + scan::kUp},
      {KEY_CODE_YES, KEY_DOWN, kExtendedKey + scan::kDown},
      {KEY_CODE_YES, KEY_LEFT, kExtendedKey + scan::kLeft},
      {KEY_CODE_YES, KEY_RIGHT, kExtendedKey + scan::kRight},
      {KEY_CODE_YES, KEY_HOME, kExtendedKey + scan::kHome},
      {KEY_CODE_YES, KEY_END, kExtendedKey + scan::kEnd},
      {KEY_CODE_YES, KEY_PPAGE, kExtendedKey + scan::kPageUp},
      {KEY_CODE_YES, KEY_NPAGE, kExtendedKey + scan::kPageDown},
      {KEY_CODE_YES, KEY_IC, kExtendedKey + scan::kInsert},
      {KEY_CODE_YES, KEY_DC, kExtendedKey + scan::kDelete},
      {KEY_CODE_YES, KEY_MOUSE, kNoKey},
      {KEY_CODE_YES, KEY_F(13), kNoKey},
      {ERR, 'a', kNoKey},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PcKeyFromCurses(c.status, c.ch), c.key) << "status " << c.status << " ch " << c.ch;
}

}  // namespace
