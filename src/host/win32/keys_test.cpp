// Console key events as PC keys.
#include <gtest/gtest.h>

#include "host/win32/terminals.h"

namespace {

// A key-down event by default, with a repeat count of 1 and every other field zero.
KEY_EVENT_RECORD Key(WORD virtual_key, WORD scan_code, wchar_t ch, BOOL down = TRUE) {
  KEY_EVENT_RECORD key = {};
  key.bKeyDown = down;
  key.wRepeatCount = 1;
  key.wVirtualKeyCode = virtual_key;
  key.wVirtualScanCode = scan_code;
  key.uChar.UnicodeChar = ch;
  return key;
}

TEST(Win32Keys, EventsAsPcKeys) {
  struct Case {
    const char* name;
    KEY_EVENT_RECORD key;
    int expected;
  };
  // Character keys are judged by their character, whatever their scan code; keys without one go by
  // scan code, except F11 and F12, whose expected codes come from scan::kF11 and scan::kF12 rather
  // than the event's 0x57 and 0x58.
  const Case cases[] = {
      {"letter", Key('A', 0x1E, L'a'), 'a'},
      {"Enter", Key(VK_RETURN, 0x1C, L'\r'), 13},
      {"Backspace", Key(VK_BACK, 0x0E, L'\b'), 8},
      {"Esc", Key(VK_ESCAPE, 0x01, 0x1B), 27},
      {"Ctrl-C as a key", Key('C', 0x2E, 3), kBreakKey},
      {"Ä in code page 437", Key(0xDE, 0x28, L'\u00C4'), 0x8E},
      {"euro sign, which code page 437 lacks", Key('E', 0x12, L'\u20AC'), kRefusedKey},
      {"F1 by its scan code", Key(VK_F1, 0x3B, 0), kExtendedKey + 0x3B},
      {"F10", Key(VK_F10, 0x44, 0), kExtendedKey + 0x44},
      {"F11, whose BIOS code differs", Key(VK_F11, 0x57, 0), kExtendedKey + 0x85},
      {"F12", Key(VK_F12, 0x58, 0), kExtendedKey + 0x86},
      {"cursor up", Key(VK_UP, 0x48, 0), kExtendedKey + 0x48},
      {"Delete", Key(VK_DELETE, 0x53, 0), kExtendedKey + 0x53},
      {"Shift alone", Key(VK_SHIFT, 0x2A, 0), kNoKey},
      {"Ctrl alone", Key(VK_CONTROL, 0x1D, 0), kNoKey},
      {"a key let go", Key('A', 0x1E, L'a', FALSE), kNoKey},
  };
  // Each case's name goes with its failure, so one wrong row does not hide the rest.
  for (const Case& c : cases) EXPECT_EQ(PcKeyFromEvent(c.key), c.expected) << c.name;
}

}  // namespace
