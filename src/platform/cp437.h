// Code page 437, the PC's character set: the Unicode character each byte
// shows as, a plain ASCII stand-in for displays without Unicode, and the way
// back from a typed Unicode character to its byte.
#ifndef TOLVANE_PLATFORM_CP437_H_
#define TOLVANE_PLATFORM_CP437_H_

#include <cstdint>

namespace cp437 {

// The character the byte shows on a PC screen. Byte 0 is a blank, 1 to 31
// are the PC's symbols (☺ ☻ ♥ ...), 255 is a no-break space.
char32_t ToUnicode(uint8_t byte);

// A printable ASCII character that stands for the byte: itself for 32 to 126,
// the base letter for accented ones, + - | = for line pieces, # for blocks,
// '?' where nothing fits.
char ToAscii(uint8_t byte);

// The byte that shows the character; false when code page 437 has none.
bool FromUnicode(char32_t character, uint8_t& byte);

// Writes the byte's character in UTF-8 to out (room for 4 bytes) and gives
// the number of bytes written.
int ToUtf8(uint8_t byte, char* out);

}  // namespace cp437

#endif  // TOLVANE_PLATFORM_CP437_H_
