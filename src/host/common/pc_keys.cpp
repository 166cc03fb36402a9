// Typed characters as the keys of a PC keyboard.
#include "host/common/pc_keys.h"

#include <cstdint>

#include "platform/terminal.h"
#include "platform/code_page.h"

namespace {

bool IsControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch < 0xA0); }
bool IsCharacter(char32_t ch) { return ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF); }

}  // namespace

int PcKeyFromCharacter(char32_t ch) {
  switch (ch) {
    case 0:
      return kNoKey;
    case '\r':
    case '\n':
      return 13;
    case 127:
    case 8:
      return 8;
    case 3:
      return kBreakKey;
  }
  if (ch < 0x20) return static_cast<int>(ch);
  if (IsControl(ch) || !IsCharacter(ch)) return kNoKey;
  // The PC's symbols for control bytes (☺ ♥ ...) cannot be typed as text.
  uint8_t byte = 0;
  if (!code_page::FromUnicode(ch, byte) || byte < 0x20) return kRefusedKey;
  return byte;
}
