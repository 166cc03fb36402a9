// Keys as a terminal delivers them, turned into the keys of a PC keyboard:
// typed bytes decoded in the locale's character set, and ncurses' codes for
// function and cursor keys.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <cwchar>

#include "host/posix/terminals.h"

namespace {

struct FunctionKey {
  int curses;
  int scan_code;
};

constexpr FunctionKey kFunctionKeys[] = {
    {KEY_UP, scan::kUp},       {KEY_DOWN, scan::kDown},   {KEY_LEFT, scan::kLeft},
    {KEY_RIGHT, scan::kRight}, {KEY_HOME, scan::kHome},   {KEY_END, scan::kEnd},
    {KEY_PPAGE, scan::kPageUp}, {KEY_NPAGE, scan::kPageDown}, {KEY_IC, scan::kInsert},
    {KEY_DC, scan::kDelete},   {KEY_F(11), scan::kF11},   {KEY_F(12), scan::kF12},
};

int FromFunctionKey(wint_t ch) {
  if (ch == KEY_ENTER) return 13;
  if (ch == KEY_BACKSPACE) return 8;
  // KEY_F(1) to KEY_F(10) are consecutive curses codes, so KEY_F(3) gives kExtendedKey + scan::kF1
  // + 2; this relies on scan::kF1 onward being consecutive for F1 to F10.
  if (ch >= static_cast<wint_t>(KEY_F(1)) && ch <= static_cast<wint_t>(KEY_F(10)))
    return kExtendedKey + scan::kF1 + static_cast<int>(ch - KEY_F(1));
  for (const FunctionKey& key : kFunctionKeys)
    if (static_cast<wint_t>(key.curses) == ch) return kExtendedKey + key.scan_code;
  // A curses code in neither the range nor the table becomes kNoKey, never an arbitrary value.
  return kNoKey;
}

}  // namespace

int PcKeyFromCurses(int status, wint_t ch) {
  // Any status other than KEY_CODE_YES or OK, such as ERR, yields kNoKey.
  if (status == KEY_CODE_YES) return FromFunctionKey(ch);
  if (status == OK) return PcKeyFromCharacter(static_cast<char32_t>(ch));
  return kNoKey;
}

LocaleCharacters::Step LocaleCharacters::Take(uint8_t byte, char32_t& character) {
  char c = static_cast<char>(byte);
  wchar_t ch = 0;
  size_t result = std::mbrtowc(&ch, &c, 1, &state_);
  // A result of -2 means the byte began or continued a multibyte sequence; state_ keeps the
  // partial sequence for the next call.
  begun_ = result == static_cast<size_t>(-2);
  if (begun_) return kMore;
  if (result == static_cast<size_t>(-1)) {
    // After an invalid sequence the conversion state is unspecified, so it is reset for the next
    // byte to start afresh.
    state_ = mbstate_t{};
    return kBroken;
  }
  character = static_cast<char32_t>(ch);
  return kCharacter;
}
