#include "cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Anchor {
  uint8_t byte;
  char32_t unicode;
  char ascii;
};

// Line pieces of the menu's title art and of single-line frames, the status
// square, and a few letters and symbols.
constexpr Anchor kAnchors[] = {
    {0xC4, U'─', '-'}, {0xBA, U'║', '|'}, {0xD6, U'╓', '+'}, {0xB7, U'╖', '+'},
    {0xD3, U'╙', '+'}, {0xBD, U'╜', '+'}, {0xC7, U'╟', '+'}, {0xB6, U'╢', '+'},
    {0xD2, U'╥', '+'}, {218, U'┌', '+'},  {196, U'─', '-'},  {191, U'┐', '+'},
    {192, U'└', '+'},  {217, U'┘', '+'},  {179, U'│', '|'},  {0xCD, U'═', '='},
    {254, U'■', '#'},  {0x82, U'é', 'e'}, {0x8E, U'Ä', 'A'}, {0xA5, U'Ñ', 'N'},
    {0xE1, U'ß', '?'}, {0xDB, U'█', '#'}, {0x01, U'☺', '?'}, {0x7F, U'⌂', '?'},
    {'A', U'A', 'A'},  {' ', U' ', ' '},  {'~', U'~', '~'},
};

TEST(Cp437, AnchorsBothWays) {
  for (const Anchor& a : kAnchors) {
    SCOPED_TRACE(testing::Message() << "byte " << int{a.byte});
    EXPECT_EQ(cp437::ToUnicode(a.byte), a.unicode);
    EXPECT_EQ(cp437::ToAscii(a.byte), a.ascii);
    uint8_t back = 0;
    ASSERT_TRUE(cp437::FromUnicode(a.unicode, back));
    EXPECT_EQ(back, a.byte);
  }
}

// Starts at 0x20 because byte 0 shows as a blank, and the blank maps back to ' ' (0x20, an anchor
// above), so byte 0 cannot come back as itself.
TEST(Cp437, EveryPrintableByteRoundTrips) {
  for (int b = 0x20; b <= 0xFF; ++b) {
    uint8_t back = 0;
    ASSERT_TRUE(cp437::FromUnicode(cp437::ToUnicode(static_cast<uint8_t>(b)), back)) << b;
    EXPECT_EQ(back, b);
  }
}

TEST(Cp437, AsciiStandInsArePrintable) {
  for (int b = 0; b <= 0xFF; ++b) {
    char c = cp437::ToAscii(static_cast<uint8_t>(b));
    EXPECT_TRUE(c >= ' ' && c <= '~') << b;
  }
}

TEST(Cp437, CharactersOutsideTheCodePageHaveNoByte) {
  // Preset to 0x55 so the last check shows that a failing FromUnicode leaves its output untouched.
  uint8_t byte = 0x55;
  for (char32_t c : {U'€', U'ą', U'ł', U'日', U'\U0001F600'}) EXPECT_FALSE(cp437::FromUnicode(c, byte));
  EXPECT_EQ(byte, 0x55);
}

TEST(Cp437, Utf8Encoding) {
  struct Case {
    uint8_t byte;
    std::string utf8;
  };
  // The cases cover the one-, two- and three-byte forms of UTF-8; the last one shows byte 0 is
  // written as a plain blank.
  for (const Case& c : {Case{'x', "x"}, Case{0x82, "\xC3\xA9"}, Case{0xFE, "\xE2\x96\xA0"},
                        Case{0xFF, "\xC2\xA0"}, Case{0x00, " "}}) {
    // Four bytes is the most ToUtf8 writes; out is not terminated, so n bounds the string built
    // from it.
    char out[4];
    int n = cp437::ToUtf8(c.byte, out);
    EXPECT_EQ(std::string(out, n), c.utf8) << int{c.byte};
  }
}

}  // namespace
