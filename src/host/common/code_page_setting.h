// The board's code page as a sysop sets it, the same on every host: a
// number, 437 or 865, in TOLVANE_CODEPAGE or alone on a line of a codepage
// file (blank lines and lines that begin with # say nothing). A value
// refused names where it was set. What is taken is put in force
// (platform/code_page.h) with the words that say where it came from.
#ifndef TOLVANE_HOST_COMMON_CODE_PAGE_SETTING_H_
#define TOLVANE_HOST_COMMON_CODE_PAGE_SETTING_H_

#include "host/common/message.h"

namespace code_page_setting {

// The variable whose value sets the code page for one run.
constexpr char kVariable[] = "TOLVANE_CODEPAGE";

// The value of TOLVANE_CODEPAGE; false with a message naming the variable
// and what is wrong.
bool FromVariable(const char* text, int& number, Message& message);
// The lines of a codepage file (its contents, NUL-ended), likewise naming
// the file and the line; number is 0 for a file of comments alone.
bool FromFile(const char* path, const char* contents, int& number, Message& message);

// Puts the code page in force, with where it came from in UTF-8 (a file's
// path, the variable's name, "the default ...").
void PutInForce(int number, const char* origin_utf8);

// The code page in force and where it came from, as --drives prints it:
// "Code page: 865 (TOLVANE_CODEPAGE)" in UTF-8 and a line feed (at most
// size - 1 bytes and a NUL).
void DescribeInUtf8(char* out, int size);

}  // namespace code_page_setting

#endif  // TOLVANE_HOST_COMMON_CODE_PAGE_SETTING_H_
