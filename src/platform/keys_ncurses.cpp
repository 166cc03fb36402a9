// Keys as ncurses delivers them, turned into the keys of a PC keyboard.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "cp437.h"
#include "terminal_host.h"

namespace {

struct FunctionKey {
  int curses;
  int scan_code;
};

// F1 to F10 are not listed because their scan codes 0x3B to 0x44 run in step with KEY_F(1) to
// KEY_F(10). F11 and F12 jump to 0x85 and 0x86, so they are listed here.
constexpr FunctionKey kFunctionKeys[] = {
    {KEY_UP, scan::kUp},       {KEY_DOWN, scan::kDown},   {KEY_LEFT, scan::kLeft},
    {KEY_RIGHT, scan::kRight}, {KEY_HOME, scan::kHome},   {KEY_END, scan::kEnd},
    {KEY_PPAGE, scan::kPageUp}, {KEY_NPAGE, scan::kPageDown}, {KEY_IC, scan::kInsert},
    {KEY_DC, scan::kDelete},   {KEY_F(11), scan::kF11},   {KEY_F(12), scan::kF12},
};

// Enter and Backspace from the keypad become the plain bytes 13 and 8 that a PC gives, not
// extended keys. For example KEY_F(4) gives kExtendedKey + 0x3B + 3.
int FromFunctionKey(wint_t ch) {
  if (ch == KEY_ENTER) return 13;
  if (ch == KEY_BACKSPACE) return 8;
  if (ch >= static_cast<wint_t>(KEY_F(1)) && ch <= static_cast<wint_t>(KEY_F(10)))
    return kExtendedKey + scan::kF1 + static_cast<int>(ch - KEY_F(1));
  for (const FunctionKey& key : kFunctionKeys)
    if (static_cast<wint_t>(key.curses) == ch) return kExtendedKey + key.scan_code;
  // Codes found nowhere, such as KEY_MOUSE or KEY_F(13), give kNoKey.
  return kNoKey;
}

int FromCharacter(wint_t ch) {
  switch (ch) {
    case '\r':
    case '\n':
      return 13;
    case 127:
    case 8:
      return 8;
    case 3:
      return kBreakKey;
  }
  // DEL and BS both give 8, and Ctrl-C gives kBreakKey. Other control bytes, such as Tab 9 and Esc
  // 27, pass through unchanged.
  if (ch < 0x20) return static_cast<int>(ch);
  uint8_t byte = 0;
  // A character with no byte in the table is dropped. So is one whose byte lies below 0x20,
  // because those bytes are control codes and not typed text.
  if (!cp437::FromUnicode(static_cast<char32_t>(ch), byte) || byte < 0x20) return kNoKey;
  return byte;
}

}  // namespace

int PcKeyFromCurses(int status, wint_t ch) {
  // KEY_CODE_YES marks ch as a curses key code and OK marks it as a character. Any other status,
  // such as ERR, gives kNoKey.
  if (status == KEY_CODE_YES) return FromFunctionKey(ch);
  if (status == OK) return FromCharacter(ch);
  return kNoKey;
}
