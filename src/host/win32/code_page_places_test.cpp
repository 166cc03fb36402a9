// The code page on Windows: the variable wins, else the OEM code page when
// the tools take it; the report says which.
#include "host/win32/code_page_places.h"

#include <gtest/gtest.h>

#include "code_page_in_force.h"
#include "platform/code_page.h"

namespace code_page_places {
namespace {

TEST(Win32CodePage, TheVariableElseTheOemCodePage) {
  struct Case {
    const char* variable;
    unsigned oem;
    std::string expected;  // the report's line, or "error: " and the message
  };
  const Case cases[] = {
      {"865", 437, "Code page: 865 (TOLVANE_CODEPAGE)"},
      {"437", 865, "Code page: 437 (TOLVANE_CODEPAGE)"},
      {"", 865, "Code page: 865 (Windows' OEM code page)"},
      {" ", 437, "Code page: 437 (Windows' OEM code page)"},
      {"", 850, "Code page: 437 (the default, as Windows' OEM code page is 850)"},
      {"1252", 865,
       "error: TOLVANE_CODEPAGE: \"1252\" is not a code page the tools take; set it to 437 or 865"},
  };
  CodePageInForce restore(437);
  for (const Case& c : cases) {
    code_page::Set(437, "");
    std::string message;
    bool ok = Choose(c.variable, c.oem, message);
    ShortString<255> line;
    code_page::Describe(line);
    EXPECT_EQ(ok ? std::string(line.CStr()) : "error: " + message, c.expected)
        << '"' << c.variable << "\", OEM " << c.oem;
    if (!ok) {
      EXPECT_EQ(line, "Code page: 437") << "a refusal changes nothing";
    }
  }
}

}  // namespace
}  // namespace code_page_places
