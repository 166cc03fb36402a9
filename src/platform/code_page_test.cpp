// The code pages' bytes as Unicode and ASCII stand-ins, and typed characters
// back to bytes: 437 whole, and where 865 differs from it.
#include "code_page.h"

#include <gtest/gtest.h>

#include <string>

#include "code_page_in_force.h"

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

// None of the anchors is 9Bh, 9Dh or AFh, so every result here is the same under 437 and 865.
TEST(CodePage437, AnchorsBothWays) {
  for (const Anchor& a : kAnchors) {
    SCOPED_TRACE(testing::Message() << "byte " << int{a.byte});
    EXPECT_EQ(code_page::ToUnicode(a.byte), a.unicode);
    EXPECT_EQ(code_page::ToAscii(a.byte), a.ascii);
    // For ASCII characters FromUnicode gives the character itself; for the rest it searches bytes
    // 1 to 31 and 127 to 255 upwards and takes the first whose character matches.
    uint8_t back = 0;
    ASSERT_TRUE(code_page::FromUnicode(a.unicode, back));
    EXPECT_EQ(back, a.byte);
  }
}

// Byte 0 is left out of the round trip: ToUnicode shows it as a blank, and a blank comes back as
// 20h.
TEST(CodePages, EveryPrintableByteRoundTripsAndHasAPrintableStandIn) {
  for (int number : {437, 865}) {
    CodePageInForce in_force(number);
    for (int b = 0x20; b <= 0xFF; ++b) {
      uint8_t back = 0;
      ASSERT_TRUE(code_page::FromUnicode(code_page::ToUnicode(static_cast<uint8_t>(b)), back))
          << number << ": " << b;
      EXPECT_EQ(back, b) << number;
    }
    for (int b = 0; b <= 0xFF; ++b) {
      char c = code_page::ToAscii(static_cast<uint8_t>(b));
      EXPECT_TRUE(c >= ' ' && c <= '~') << number << ": " << b;
    }
  }
}

// The three bytes where 865 differs from 437, each way, and bytes next to
// them that stay as they are.
TEST(CodePages, TheNordicBytes) {
  struct Case {
    uint8_t byte;
    char32_t pc, nordic;
    char pc_ascii, nordic_ascii;
  };
  const Case cases[] = {
      {0x9B, U'¢', U'ø', '?', 'o'}, {0x9D, U'¥', U'Ø', '?', 'O'}, {0xAF, U'»', U'¤', '>', '?'},
      {0x9C, U'£', U'£', '?', '?'}, {0x9E, U'₧', U'₧', '?', '?'}, {0xAE, U'«', U'«', '<', '<'},
      {0x91, U'æ', U'æ', '?', '?'}, {0x86, U'å', U'å', 'a', 'a'}, {0xC4, U'─', U'─', '-', '-'},
  };
  for (int number : {437, 865}) {
    CodePageInForce in_force(number);
    EXPECT_EQ(code_page::InForce(), number);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << number << ", byte " << int{c.byte});
      char32_t shown = number == 865 ? c.nordic : c.pc;
      char32_t other = number == 865 ? c.pc : c.nordic;
      EXPECT_EQ(code_page::ToUnicode(c.byte), shown);
      EXPECT_EQ(code_page::ToAscii(c.byte), number == 865 ? c.nordic_ascii : c.pc_ascii);
      // 0x55 marks the byte as untouched, so a failing FromUnicode can be seen to leave it as it
      // was.
      uint8_t back = 0x55;
      ASSERT_TRUE(code_page::FromUnicode(shown, back));
      EXPECT_EQ(back, c.byte);
      // Under 865 the search meets the Nordic character at 9Bh, 9Dh and AFh, so ¢, ¥ and » have no
      // byte; under 437 ø, Ø and ¤ have none.
      if (other != shown) {
        back = 0x55;
        EXPECT_FALSE(code_page::FromUnicode(other, back)) << "the other code page's character";
        EXPECT_EQ(back, 0x55);
      }
    }
  }
}

TEST(CodePages, OnlyTheKnownOnesAreTakenAndTheOriginIsSaid) {
  EXPECT_TRUE(code_page::Known(437));
  EXPECT_TRUE(code_page::Known(865));
  for (long other : {0L, 850L, 858L, 1252L, -437L, 65001L}) EXPECT_FALSE(code_page::Known(other)) << other;
  ShortString<255> line;
  code_page::Describe(line);
  // With no origin Describe stops after the number and writes no parentheses.
  EXPECT_EQ(line, "Code page: 437") << "before a host sets one";
  {
    CodePageInForce in_force(865, "TOLVANE_CODEPAGE");
    code_page::Describe(line);
    EXPECT_EQ(line, "Code page: 865 (TOLVANE_CODEPAGE)");
  }
  // 850 is not known, so Set puts 437 in force and 9Bh shows ¢ again.
  CodePageInForce unknown(850, "somewhere");
  EXPECT_EQ(code_page::InForce(), 437);
  EXPECT_EQ(code_page::ToUnicode(0x9B), U'¢');
}

// The system's code page is taken when it is one of the two, and the
// report says which it was; the code page in force changes with it.
TEST(CodePages, FollowingTheSystem) {
  CodePageInForce restore(437);
  struct Case {
    long active;
    int in_force;
    const char* line;
  };
  // For 850, FollowSystem puts 437 in force but keeps 850 as reported; Describe then sees a
  // reported code page that is not known and writes "the default, as ... is 850". For 0 it writes
  // "not known" instead of a number.
  const Case cases[] = {
      {865, 865, "Code page: 865 (DOS's active code page)"},
      {437, 437, "Code page: 437 (DOS's active code page)"},
      {850, 437, "Code page: 437 (the default, as DOS's active code page is 850)"},
      {0, 437, "Code page: 437 (the default, as DOS's active code page is not known)"},
  };
  for (const Case& c : cases) {
    code_page::FollowSystem(c.active, "DOS's active code page");
    EXPECT_EQ(code_page::InForce(), c.in_force) << c.active;
    EXPECT_EQ(code_page::ToUnicode(0x9B), c.in_force == 865 ? U'ø' : U'¢') << c.active;
    ShortString<255> line;
    code_page::Describe(line);
    EXPECT_EQ(line, c.line);
  }
  // Set puts reported back to -1, so Describe takes the branch that writes only the origin.
  code_page::Set(865, "a setting");
  ShortString<255> line;
  code_page::Describe(line);
  EXPECT_EQ(line, "Code page: 865 (a setting)") << "a setting after the system's says only itself";
}

TEST(CodePage437, CharactersOutsideTheCodePageHaveNoByte) {
  uint8_t byte = 0x55;
  // None of these is below 80h, none is a byte's character, and none is β or μ, so every call is
  // false.
  for (char32_t c : {U'€', U'ą', U'ł', U'日', U'\U0001F600'}) EXPECT_FALSE(code_page::FromUnicode(c, byte));
  EXPECT_EQ(byte, 0x55);
}

TEST(CodePage437, Utf8Encoding) {
  struct Case {
    uint8_t byte;
    std::string utf8;
  };
  // é is U+00E9: 0xC0|(0xE9>>6) gives C3 and 0x80|(0xE9&0x3F) gives A9. ■ is U+25A0 and takes
  // three bytes, E2 96 A0. Byte 0 shows as a blank, so it gives " ".
  for (const Case& c : {Case{'x', "x"}, Case{0x82, "\xC3\xA9"}, Case{0xFE, "\xE2\x96\xA0"},
                        Case{0xFF, "\xC2\xA0"}, Case{0x00, " "}}) {
    char out[4];
    int n = code_page::ToUtf8(c.byte, out);
    EXPECT_EQ(std::string(out, n), c.utf8) << int{c.byte};
  }
}

}  // namespace
