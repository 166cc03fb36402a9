// Conversions between UTF-16, UTF-8 and the code page in force on the
// Windows host.
#include "host/win32/host_text.h"

#include "host/win32/windows_api.h"

#include "platform/code_page.h"
#include "host/common/utf8.h"

namespace host_text {

// An empty string returns at once, as a zero length makes the Win32 call fail; otherwise the first
// call, given no buffer, only counts the UTF-16 units, and the second fills a string of exactly
// that size.
std::wstring FromUtf8(const std::string& utf8) {
  if (utf8.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

// Same two passes as FromUtf8: the first call measures the UTF-8 bytes, the second writes them.
std::string ToUtf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string utf8(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n,
                      nullptr, nullptr);
  return utf8;
}

// Reads up to the terminating zero and turns each byte into one UTF-16 unit through the code
// page's table.
std::wstring FromCodePage(const char* bytes) {
  std::wstring wide;
  for (const char* p = bytes; *p != 0; ++p)
    wide += static_cast<wchar_t>(code_page::ToUnicode(static_cast<uint8_t>(*p)));
  return wide;
}

// Also refuses a character whose byte would be below 0x20, so control bytes never get into a name;
// on false, bytes holds only what was converted before it.
bool ToCodePage(const std::wstring& wide, std::string& bytes) {
  bytes.clear();
  for (wchar_t c : wide) {
    uint8_t byte = 0;
    if (!code_page::FromUnicode(static_cast<char32_t>(c), byte) || byte < 0x20) return false;
    bytes += static_cast<char>(byte);
  }
  return true;
}

std::string ForMessage(const std::wstring& wide) {
  std::string utf8 = ToUtf8(wide);
  // One byte more than the UTF-8 length leaves room for the terminator; returning c_str() then
  // cuts off any unused zero bytes.
  std::string bytes(utf8.size() + 1, '\0');
  Utf8ToCodePage(utf8.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  return bytes.c_str();
}

std::string SystemMessage(unsigned long error) {
  wchar_t text[512];
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           error, 0, text, sizeof text / sizeof text[0], nullptr);
  // On failure n is 0, so words stays empty and the number is given instead, e.g. "Windows error
  // 5".
  std::wstring words(text, n);
  // Trailing line breaks, dots and spaces are cut so the words fit inside a sentence: "Access is
  // denied.\r\n" becomes "Access is denied".
  while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' ||
                            words.back() == L'.' || words.back() == L' '))
    words.pop_back();
  if (words.empty()) return "Windows error " + std::to_string(error);
  return ForMessage(words);
}

}  // namespace host_text
