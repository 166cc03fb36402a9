// The code page setting's parser: the variable's values and a codepage
// file's lines, each refusal naming where it was set; and the words, in the
// code page put in force, that say where it came from.
#include "host/common/code_page_setting.h"

#include <gtest/gtest.h>

#include <string>

#include "code_page_in_force.h"
#include "platform/code_page.h"
#include "host/common/screen_text.h"

namespace code_page_setting {
namespace {

// The number, or "error: " and the message.
std::string Text(bool ok, int number, const Message& message) {
  return ok ? std::to_string(number) : std::string("error: ") + message.Text();
}

std::string FromText(const char* value) {
  int number = -1;
  Message message;
  bool ok = FromVariable(value, number, message);
  return Text(ok, number, message);
}

std::string FromLines(const char* contents) {
  int number = -1;
  Message message;
  bool ok = FromFile("/etc/tolvane/codepage", contents, number, message);
  return Text(ok, number, message);
}

std::string InForce() {
  ShortString<255> line;
  code_page::Describe(line);
  return line.CStr();
}

struct Case {
  const char* text;
  std::string expected;  // the number, or the message
};

TEST(CodePageSetting, ValuesOfTheVariable) {
  const std::string refused = " is not a code page the tools take; set it to 437 or 865";
  const Case cases[] = {
      {"865", "865"},
      {" 437\t", "437"},
      {"0865", "865"},
      {"850", "error: TOLVANE_CODEPAGE: \"850\"" + refused},
      {"cp865", "error: TOLVANE_CODEPAGE: \"cp865\"" + refused},
      {"865 437", "error: TOLVANE_CODEPAGE: \"865 437\"" + refused},
      {"-437", "error: TOLVANE_CODEPAGE: \"-437\"" + refused},
      {"000000437", "error: TOLVANE_CODEPAGE: \"000000437\"" + refused},
      {" ", "error: TOLVANE_CODEPAGE: \"\"" + refused},
  };
  for (const Case& c : cases) EXPECT_EQ(FromText(c.text), c.expected) << '"' << c.text << '"';
}

TEST(CodePageSetting, LinesOfAFile) {
  const std::string form = "; write 437 or 865 alone on a line (a line that begins with # is a comment)";
  const Case cases[] = {
      {"865\n", "865"},
      {"# Nordic boards:\n\n  865  \r\n# the end", "865"},
      {"437", "437"},
      {"# nothing set\n#865\n", "0"},
      {"", "0"},
      {"# one\n850\n", "error: /etc/tolvane/codepage, line 2: \"850\" is not a code page the tools take" + form},
      {"865 # Nordic\n", "error: /etc/tolvane/codepage, line 1: \"865 # Nordic\" is not a code page the tools take" +
                             form},
      {"865\n# and\n437\n", "error: /etc/tolvane/codepage, line 3: a second code page (line 1 sets one)" + form},
      {"865\n865\n", "error: /etc/tolvane/codepage, line 2: a second code page (line 1 sets one)" + form},
  };
  for (const Case& c : cases) EXPECT_EQ(FromLines(c.text), c.expected) << '"' << c.text << '"';
}

// Where it came from is said in the code page put in force: a folder named
// in UTF-8 with ø keeps it under 865 only.
TEST(CodePageSetting, TheOriginInTheCodePagesOwnBytes) {
  CodePageInForce restore(437);
  PutInForce(865, "/home/bj\xC3\xB8rn/.config/tolvane/codepage");
  EXPECT_EQ(InForce(), "Code page: 865 (/home/bj\x9Brn/.config/tolvane/codepage)");
  char utf8[kMessageTextSize];
  DescribeInUtf8(utf8, sizeof utf8);
  EXPECT_STREQ(utf8, "Code page: 865 (/home/bj\xC3\xB8rn/.config/tolvane/codepage)\n");
  PutInForce(437, "/home/bj\xC3\xB8rn/.config/tolvane/codepage");
  EXPECT_EQ(InForce(), "Code page: 437 (/home/bj?rn/.config/tolvane/codepage)");
}

}  // namespace
}  // namespace code_page_setting
