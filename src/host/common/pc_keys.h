// Typed characters as the keys of a PC keyboard, the same on every host
// that takes keys as characters: a terminal's bytes or a console's events.
#ifndef TOLVANE_HOST_COMMON_PC_KEYS_H_
#define TOLVANE_HOST_COMMON_PC_KEYS_H_

#include "platform/terminal.h"

// The PC key for a typed character: its code page 437 byte, 13 for a line
// end, 8 for Backspace, kBreakKey for Ctrl-C, a control key's own code;
// kRefusedKey for any other character code page 437 cannot hold as text,
// kNoKey for NUL, the C1 controls and what is no character at all.
int PcKeyFromCharacter(char32_t ch);

#endif  // TOLVANE_HOST_COMMON_PC_KEYS_H_
