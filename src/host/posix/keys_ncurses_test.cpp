// Keys from a terminal: ncurses' key codes, typed characters, and typed
// bytes in UTF-8 and in a locale of plain ASCII.
#define NCURSES_WIDECHAR 1
#include <gtest/gtest.h>
#include <ncursesw/curses.h>

#include <clocale>
#include <string>
#include <vector>

#include "host/posix/terminals.h"

namespace {

// One row of the table: what ncurses' wide-character read gave (status and ch) and the key
// PcKeyFromCurses must turn it into.
struct Case {
  // OK when ch is a typed character, KEY_CODE_YES when ch is an ncurses key code, ERR when nothing
  // was read; the ERR row keeps a letter in ch to show it is ignored.
  int status;
  wint_t ch;
  int key;
};

// Characters with a code page glyph become that byte, as é gives 0x82; text without one gives
// kRefusedKey; C1 controls, surrogates and values past Unicode give kNoKey; function keys give
// kExtendedKey plus a scan code, and keys with no PC twin (mouse, F13) give kNoKey.
TEST(PcKeyFromCurses, MapsTerminalKeysToPcKeys) {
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
      {OK, 0, kNoKey},  // a 0 would read as the first half of a function key
      {OK, 'a', 'a'},
      {OK, L'é', 0x82},
      {OK, L'■', 0xFE},
      {OK, 0xA0, 0xFF},  // no-break space
      {OK, L'€', kRefusedKey},
      {OK, L'Ø', kRefusedKey},
      {OK, L'☺', kRefusedKey},  // a symbol of a control byte is not text
      {OK, 0x85, kNoKey},       // a C1 control
      {OK, 0xD800, kNoKey},
      {OK, 0x110000, kNoKey},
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
  // The message names status and ch, so a failing row can be found among the others.
  for (const Case& c : cases)
    EXPECT_EQ(PcKeyFromCurses(c.status, c.ch), c.key) << "status " << c.status << " ch " << c.ch;
}

// The keys the locale's decoder gives for the bytes; '|' stands for a
// pause in the input.
std::vector<int> Keys(const std::string& bytes) {
  // A fresh decoder for each call, so a half-read character from one case cannot leak into the
  // next.
  LocaleKeyDecoder decoder;
  std::vector<int> keys;
  for (char byte : bytes) {
    // '|' itself never reaches Take; the pause is an Interrupt, which the "pause drops" case shows
    // throws away a partly read character.
    int key = byte == '|' ? kNoKey : decoder.Take(static_cast<unsigned char>(byte));
    if (byte == '|') decoder.Interrupt();
    // kNoKey here means the byte made no key yet (a lead byte) or was dropped, so nothing is
    // recorded.
    if (key != kNoKey) keys.push_back(key);
  }
  return keys;
}

// Sets the locale's character set for one test.
class InLocale {
 public:
  // setlocale gives null when the locale is not installed; ok() lets a test stop by ASSERT instead
  // of checking bytes under the wrong character set.
  explicit InLocale(const char* name) { ok_ = std::setlocale(LC_CTYPE, name) != nullptr; }
  // The locale goes back to "C" even when setting it failed, so later tests start from the
  // default.
  ~InLocale() { std::setlocale(LC_CTYPE, "C"); }
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

struct BytesCase {
  const char* what;
  std::string bytes;
  std::vector<int> keys;
};

// A broken sequence is dropped, but the byte that broke it still counts, so Ctrl-C after a lead
// byte still breaks; "\r\n" is one line end unless a pause comes between.
TEST(LocaleKeyDecoder, Utf8CharactersAndBrokenOnes) {
  InLocale utf8("C.UTF-8");
  ASSERT_TRUE(utf8.ok());
  const BytesCase cases[] = {
      {"text", "Ødegård €", {kRefusedKey, 'd', 'e', 'g', 0x86, 'r', 'd', ' ', kRefusedKey}},
      {"Ctrl-C after a lead byte", "\xC3\x03", {kBreakKey}},
      {"a letter after two of three bytes", "\xE2\x82" "a", {'a'}},
      {"a lead byte after a lead byte", "\xC3\xC3\xA9", {0x82}},
      {"stray continuation bytes", "\x80\xBF" "b", {'b'}},
      {"bytes that never start a character", "\xFF\xFE\xC0\xAF" "c", {'c'}},
      {"a surrogate", "\xED\xA0\x80" "d", {'d'}},
      {"beyond Unicode", "\xF4\x90\x80\x80" "e", {'e'}},
      {"a pause drops an incomplete character", "\xC3|\xA9" "f", {'f'}},
      {"return and line feed are one line end", "a\r\nb\n\n\r\r", {'a', 13, 'b', 13, 13, 13, 13}},
      {"a line feed after a pause is its own", "\r|\n", {13, 13}},
  };
  // c.what names the failing case.
  for (const BytesCase& c : cases) EXPECT_EQ(Keys(c.bytes), c.keys) << c.what;
}

// Under "C" each byte above ASCII is dropped at once, without waiting for more, so the ASCII after
// it comes through unchanged.
TEST(LocaleKeyDecoder, InAnAsciiLocaleOtherBytesAreDroppedAtOnce) {
  InLocale ascii("C");
  ASSERT_TRUE(ascii.ok());
  const BytesCase cases[] = {
      {"UTF-8 text", "\xC3\x98" "de", {'d', 'e'}},
      {"Ctrl-C after a UTF-8 lead byte", "\xC3\x03", {kBreakKey}},
      {"code page 437 bytes", "caf\x82\r", {'c', 'a', 'f', 13}},
  };
  for (const BytesCase& c : cases) EXPECT_EQ(Keys(c.bytes), c.keys) << c.what;
}

}  // namespace
