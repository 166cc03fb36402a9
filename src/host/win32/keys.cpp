// Keys as the Windows console delivers them, turned into the keys of a PC
// keyboard. A console key event carries the PC scan code, so a
// function or cursor key arrives as on DOS: 0 and then its scan code.
#include "host/win32/windows_api.h"

#include "host/win32/terminals.h"

namespace {

// Keys that type no character and are no key of their own to DOS either.
bool IsModifier(WORD virtual_key) {
  switch (virtual_key) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_CAPITAL: case VK_NUMLOCK:
    case VK_SCROLL: case VK_LWIN: case VK_RWIN: case VK_APPS: case VK_PAUSE:
      return true;
    default:
      return false;
  }
}

}  // namespace

int PcKeyFromEvent(const KEY_EVENT_RECORD& key) {
  if (!key.bKeyDown) return kNoKey;
  wchar_t ch = key.uChar.UnicodeChar;
  if (ch >= 0xD800 && ch <= 0xDFFF) return kRefusedKey;  // half of a character beyond UTF-16's plane
  if (ch != 0) return PcKeyFromCharacter(ch);
  if (IsModifier(key.wVirtualKeyCode) || key.wVirtualScanCode == 0) return kNoKey;
  // F11 and F12 have other codes as extended keys than on the keyboard.
  if (key.wVirtualKeyCode == VK_F11) return kExtendedKey + scan::kF11;
  if (key.wVirtualKeyCode == VK_F12) return kExtendedKey + scan::kF12;
  return kExtendedKey + (key.wVirtualScanCode & 0xFF);
}
