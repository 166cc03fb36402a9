// Keys from typed UTF-8 bytes, and host names in UTF-8 made the bytes of
// the code page in force (437 here) for messages: whole characters, broken
// ones, and line ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/common/pc_keys.h"
#include "host/common/utf8.h"

namespace {

// The keys a decoder gives for the bytes, with Interrupt where '|' stands.
std::vector<int> Keys(const std::string& bytes) {
  KeyDecoder<Utf8Decoder> decoder;
  std::vector<int> keys;
  for (unsigned char byte : bytes) {
    if (byte == '|') {
      decoder.Interrupt();
      continue;
    }
    int key = decoder.Take(byte);
    if (key != kNoKey) keys.push_back(key);
  }
  return keys;
}

TEST(Utf8Keys, WholeCharactersBrokenOnesAndLineEnds) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"text", "Ødegård €■", {kRefusedKey, 'd', 'e', 'g', 0x86, 'r', 'd', ' ', kRefusedKey, 0xFE}},
      {"Ctrl-C after a lead byte", "\xC3\x03", {kBreakKey}},
      {"a letter after two of three bytes", "\xE2\x82" "a", {'a'}},
      {"a lead byte after a lead byte", "\xC3\xC3\xA9", {0x82}},
      {"stray continuation bytes", "\x80\xBF" "b", {'b'}},
      {"bytes that never start a character", "\xFF\xFE\xC0\xAF\xF5\x80" "c", {'c'}},
      {"overlong forms", "\xE0\x80\xAF\xF0\x80\x80\xAF" "/", {'/'}},
      {"a surrogate", "\xED\xA0\x80" "d", {'d'}},
      {"beyond Unicode", "\xF4\x90\x80\x80" "e", {'e'}},
      {"four bytes", "\xF0\x9F\x98\x80" "f", {kRefusedKey, 'f'}},
      {"a pause drops an incomplete character", "\xC3|\xA9" "g", {'g'}},
      {"return and line feed are one line end", "a\r\nb\n\n\r\r", {'a', 13, 'b', 13, 13, 13, 13}},
      {"a line feed after a pause is its own", "\r|\n", {13, 13}},
  };
  for (const Case& c : cases) EXPECT_EQ(Keys(c.bytes), c.keys) << c.what;
}

TEST(Utf8Keys, HostNamesForMessages) {
  struct Case {
    const char* utf8;
    const char* cp437;
  };
  const Case cases[] = {
      {"/srv/bbs/Dörr", "/srv/bbs/D\x94rr"},
      {"Ødegård", "?deg\x86rd"},
      {"a\xC3" "b", "a?b"},       // a byte that breaks a character counts again
      {"tab\there", "tab?here"},  // no control characters
      {"end\xE2\x82", "end?"},
      {"", ""},
  };
  for (const Case& c : cases) {
    char out[64];
    Utf8ToCodePage(c.utf8, out, sizeof out);
    EXPECT_STREQ(out, c.cp437) << c.utf8;
  }
  char small[4];
  Utf8ToCodePage("abcdef", small, sizeof small);
  EXPECT_STREQ(small, "abc");
}

}  // namespace
