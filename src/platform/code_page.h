// The board's code page, 437 (the PC's own) or 865 (the Nordic boards'):
// the character each byte of the program's texts shows as, a plain ASCII
// stand-in for displays without Unicode, and the way back from a typed
// character to its byte. The two differ in three bytes only (9Bh, 9Dh and
// AFh: ¢ ¥ » in 437, ø Ø ¤ in 865); frames and blocks are the same. The
// host puts one in force at start-up; 437 until it does.
#ifndef TOLVANE_PLATFORM_CODE_PAGE_H_
#define TOLVANE_PLATFORM_CODE_PAGE_H_

#include <cstdint>

#include "short_string.h"

namespace code_page {

constexpr int kPc = 437;
constexpr int kNordic = 865;

// Whether the tools take the code page: 437 or 865.
constexpr bool Known(long number) { return number == kPc || number == kNordic; }

// Puts the code page in force (one the tools do not know puts 437), with
// the words, in code page bytes, that say where it came from
// ("TOLVANE_CODEPAGE"); what passes 255 bytes is cut.
void Set(int number, const char* origin);
// Puts in force the code page the system reports as active (0 when it
// reports none) when the tools take it, else 437; system names it, in plain
// ASCII ("DOS's active code page"), and Describe says which it was.
void FollowSystem(long active, const char* system);
int InForce();
// The code page in force and where it came from, for the sysop:
// "Code page: 865 (TOLVANE_CODEPAGE)".
void Describe(ShortString<255>& line);

// The character the byte shows on a PC screen. Byte 0 is a blank, 1 to 31
// are the PC's symbols (☺ ☻ ♥ ...), 255 is a no-break space.
char32_t ToUnicode(uint8_t byte);

// A printable ASCII character that stands for the byte: itself for 32 to 126,
// the base letter for accented ones, + - | = for line pieces, # for blocks,
// '?' where nothing fits.
char ToAscii(uint8_t byte);

// The byte that shows the character; false when the code page has none.
bool FromUnicode(char32_t character, uint8_t& byte);

// Writes the byte's character in UTF-8 to out (room for 4 bytes) and gives
// the number of bytes written.
int ToUtf8(uint8_t byte, char* out);

}  // namespace code_page

#endif  // TOLVANE_PLATFORM_CODE_PAGE_H_
