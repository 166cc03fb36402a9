// The code page setting's one parser, and the code page put in force with
// where it came from.
#include "host/common/code_page_setting.h"

#include "platform/code_page.h"
#include "platform/short_string.h"
#include "host/common/screen_text.h"
#include "host/common/utf8.h"

namespace code_page_setting {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The text without the blanks around it.
void Trim(const char*& text, int& length) {
  while (length > 0 && IsBlank(text[0])) {
    ++text;
    --length;
  }
  while (length > 0 && IsBlank(text[length - 1])) --length;
}

// The code page the text (blanks around it allowed) sets; 0 when it is no
// number, or one the tools do not take.
int Parse(const char* text, int length) {
  Trim(text, length);
  if (length == 0 || length > 5) return 0;
  long value = 0;
  for (int i = 0; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
  }
  return code_page::Known(value) ? static_cast<int>(value) : 0;
}

void SayRefused(const char* text, int length, Message& message) {
  Trim(text, length);
  message.Add('"').Add(text, length).Add("\" is not a code page the tools take");
}

int LengthOf(const char* text) {
  int length = 0;
  while (text[length] != 0) ++length;
  return length;
}

}  // namespace

bool FromVariable(const char* text, int& number, Message& message) {
  int length = LengthOf(text);
  number = Parse(text, length);
  if (number != 0) return true;
  message.Clear();
  message.Add(kVariable).Add(": ");
  SayRefused(text, length, message);
  message.Add("; set it to 437 or 865");
  return false;
}

bool FromFile(const char* path, const char* contents, int& number, Message& message) {
  number = 0;
  int set_on = 0;  // the line that set it
  int line = 0;
  for (const char* at = contents; *at != 0;) {
    ++line;
    const char* text = at;
    int length = 0;
    while (at[length] != 0 && at[length] != '\n') ++length;
    at += at[length] != 0 ? length + 1 : length;
    Trim(text, length);
    if (length == 0 || text[0] == '#') continue;
    message.Clear();
    message.Add(path).Add(", line ").AddNumber(line).Add(": ");
    if (set_on != 0) {
      message.Add("a second code page (line ").AddNumber(set_on).Add(" sets one)");
    } else if ((number = Parse(text, length)) == 0) {
      SayRefused(text, length, message);
    } else {
      set_on = line;
      continue;
    }
    message.Add("; write 437 or 865 alone on a line (a line that begins with # is a comment)");
    number = 0;
    return false;
  }
  return true;
}

void PutInForce(int number, const char* origin_utf8) {
  // The words become the code page's own bytes: put it in force first.
  code_page::Set(number, "");
  char words[256];
  Utf8ToCodePage(origin_utf8, words, sizeof words);
  code_page::Set(number, words);
}

void DescribeInUtf8(char* out, int size) {
  ShortString<255> line;
  code_page::Describe(line);
  if (size < 2) return;
  TextForTerminal(line.CStr(), Charset::kUtf8, out, size - 1);  // room for the line feed
  int n = LengthOf(out);
  out[n] = '\n';
  out[n + 1] = 0;
}

}  // namespace code_page_setting
