// Text at the Windows host's edge: Win32 calls take UTF-16, the program
// keeps the bytes of its code page (437 or 865), and the C library's texts
// (environment, command line, messages) are UTF-8.
#ifndef TOLVANE_HOST_WIN32_HOST_TEXT_H_
#define TOLVANE_HOST_WIN32_HOST_TEXT_H_

#include <string>

namespace host_text {

std::wstring FromUtf8(const std::string& utf8);
std::string ToUtf8(const std::wstring& wide);
// The code page's bytes as the characters they show.
std::wstring FromCodePage(const char* bytes);
// The characters as the code page's bytes; false when one has no byte.
bool ToCodePage(const std::wstring& wide, std::string& bytes);
// As ToCodePage, with a question mark for a character the code page lacks: for
// messages only.
std::string ForMessage(const std::wstring& wide);
// The system's words for a Win32 error code, in the code page's bytes.
std::string SystemMessage(unsigned long error);

}  // namespace host_text

#endif  // TOLVANE_HOST_WIN32_HOST_TEXT_H_
