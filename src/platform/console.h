// The PC text console: the screen, the keyboard, pauses, the speaker and the
// end of the program, as the tools use them. Everything goes through one
// screen model and one Terminal (see terminal.h).
#ifndef TOLVANE_PLATFORM_CONSOLE_H_
#define TOLVANE_PLATFORM_CONSOLE_H_

#include <cstdint>

#include "colours.h"
#include "screen_model.h"
#include "short_string.h"
#include "terminal.h"

// Installs the terminal and starts with a blank screen in light grey on black.
void InitConsole(Terminal* terminal);
ScreenModel& TheScreen();

void ClearScreen();
void GotoXY(int column, int row);
int WhereX();
int WhereY();
void SetTextColor(uint8_t colour);
void SetTextBackground(uint8_t colour);
void WriteChar(uint8_t glyph);
void WriteText(const char* text);
template <int Max>
void WriteText(const ShortString<Max>& s) {
  for (int i = 0; i < s.length; ++i) WriteChar(static_cast<uint8_t>(s.text[i]));
}
void WriteNumber(long value);
void WriteLineEnd();
// Writes the text from the text position on, breaking the line between
// words (at blanks) so that no word is cut at the right edge; a word longer
// than a whole row is cut where it must be. Nothing is written below
// last_row: what does not fit there is left out, and the screen never
// scrolls for it.
void WriteWrapped(const char* text, int last_row = kScreenRows);

// One key without echo. A function or cursor key arrives as two keys: 0 and
// then its scan code.
uint8_t ReadKey();
// One whole key for "press any key": a function or cursor key's 0 and its
// scan code are taken together, so that no half of it is left for later.
void ReadWholeKey();

// The console's line editor: up to 126 characters, echoed in the current
// colours; Backspace erases the last one, Esc the whole line; Enter ends the
// line and moves to column 1 of the next row. Ctrl-C ends the program.
constexpr int kLineEditorMax = 126;
void ReadLine(ShortString<255>& line);

// A text line of at most Max characters, taken as typed; the rest is dropped.
template <int Max>
void ReadText(ShortString<Max>& text) {
  ShortString<255> line;
  ReadLine(line);
  text.AssignCut(line);
}
// The first character of a line, the rest dropped; an empty line gives the
// line end (13).
uint8_t ReadCharacter();
// A whole number: blanks and empty lines before it are skipped, it is decimal
// with an optional sign and ends at the first blank; the rest of the line is
// dropped. False when the word read is not a whole number that fits a long.
bool ReadWholeNumber(long& value);

void Pause(unsigned milliseconds);
void StartTone(unsigned hertz);
void StopTone();
// The alert: 800 Hz for 150 ms, then 600 Hz for 100 ms, then silence.
void SoundAlert();

// For work that reads no keys. BreakRequested looks, without waiting,
// whether Ctrl-C was typed or the host asks the program to end; once it has
// said yes it keeps saying so. CheckBreak then ends the program: as Ctrl-C
// does ("^C", exit code 255), or as the host asks.
bool BreakRequested();
void CheckBreak();
// Long work keeps the terminal up to date: ProgressDue is true when the
// screen was last shown long enough ago (about a thirtieth of a second) for
// a person to see a change, and ShowProgress shows it then.
bool ProgressDue();
void ShowProgress();

// Ends the program: the screen stays readable, the terminal is restored.
[[noreturn]] void Halt(int exit_code);
// Ends the program after an input or output failure the tools cannot go on
// from: the message in light red below what the screen shows, on the error
// output as well, and exit code 1.
[[noreturn]] void FailAndHalt(const char* message);

// The video BIOS and the mouse driver, as far as the tools ask them.
uint8_t GetVideoMode();
void SetCursorType(uint8_t start_line, uint8_t end_line);
bool MouseDriverInstalled();  // the driver's interrupt vector is set
uint16_t ResetMouseDriver();  // non-zero status when a driver answers
// The display shows line pieces and blocks as such; false where it has only
// ASCII stand-ins for them, and block-letter art would not be read.
bool LinePiecesShown();

#endif  // TOLVANE_PLATFORM_CONSOLE_H_
