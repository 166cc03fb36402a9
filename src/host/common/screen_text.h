// The screen's cells and texts in the code page in force as the bytes a
// host writes out: UTF-8, plain ASCII stand-ins where the terminal has no
// Unicode, or the code page's bytes themselves (DOS). Used for the last
// screen as lines of text and for messages on the error output.
#ifndef TOLVANE_HOST_COMMON_SCREEN_TEXT_H_
#define TOLVANE_HOST_COMMON_SCREEN_TEXT_H_

#include "platform/screen_look.h"

enum class Charset : uint8_t { kUtf8, kAscii };

constexpr Charset CharsetFor(bool utf8) { return utf8 ? Charset::kUtf8 : Charset::kAscii; }

// Room for the text of one row in any charset, and its NUL; and for a
// message of up to 255 characters.
constexpr int kRowTextSize = kScreenColumns * 3 + 1;
constexpr int kMessageTextSize = 255 * 3 + 1;

// The cell's character (a blank where it shows nothing) into out (room for
// 4 bytes, no NUL); gives the number of bytes.
int CellText(Cell cell, Charset charset, char* out);
// The row's text up to its last cell that shows something, with a NUL;
// gives its length.
int RowText(const ScreenModel& screen, int row, Charset charset, char (&out)[kRowTextSize]);
// The same in the code page's bytes, as DOS writes it.
int RowBytes(const ScreenModel& screen, int row, char (&out)[kRowTextSize]);
// The rows of the last screen that stay (LastRowToKeep), each written
// through write and followed by the line end.
void WriteLastScreen(const ScreenModel& screen, Charset charset, const char* line_end,
                     void (*write)(const char* text));
// Text in the code page's bytes, in the charset: at most size - 1 bytes and
// a NUL, whole characters only.
void TextForTerminal(const char* text, Charset charset, char* out, int size);

#endif  // TOLVANE_HOST_COMMON_SCREEN_TEXT_H_
