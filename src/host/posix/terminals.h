// The host's terminals and the signal handling they share with the program
// entry: an ncurses terminal for interactive sessions, a plain one for
// scripts and pipes, and the helpers both use to leave the last screen
// readable after the program ends.
#ifndef TOLVANE_HOST_POSIX_TERMINALS_H_
#define TOLVANE_HOST_POSIX_TERMINALS_H_

#include <termios.h>
#include <wchar.h>

#include <cstdint>
#include <string>

#include "platform/report.h"
#include "platform/screen_model.h"
#include "platform/terminal.h"
#include "host/common/pc_keys.h"
#include "host/common/screen_text.h"

// The ncurses terminal on standard input and output; null when terminfo does
// not know the terminal type.
Terminal* OpenCursesTerminal();
// A terminal for input or output that is not a terminal: keys are the bytes
// of standard input, the screen is written out only at the end.
Terminal* OpenPlainTerminal(const char* program_name);

// How the PC's 16 colours reach an ncurses terminal.
enum class Palette {
  kMonochrome,  // no colours: bright text is bold
  kBoldBright,  // 8 colours: bright text is the colour in bold
  kSixteen,     // 16 colours, as on the PC
};
// The curses colour that looks like the PC colour (0 to 15).
short CursesColour(int pc_colour);
// The terminal's string capability; null when it has none.
const char* TerminfoString(const char* name);
// Writes a capability to standard output (through stdio); null is skipped.
void EmitTerminfo(const char* capability);
// Writes the capabilities that show the PC attribute's colours (after sgr0;
// light grey on black is the terminal's own).
void EmitPen(uint8_t attribute, Palette palette);
// After endwin: the rows to keep of the last screen, in its colours.
void PrintFinalScreen(const ScreenModel& screen, bool utf8, Palette palette);

// For the command-line functions: the report's lines on standard output,
// coloured on a terminal that has colours (unless NO_COLOR is set), in the
// locale's character set; and a terminal without a screen, whose end
// writes the message on the error output and gives 1 when finish(name)
// says that standard output did not take the report whole.
ReportOutput* OpenStandardReport();
Terminal* OpenReportTerminal(const char* name, int (*finish)(const char* name));

// Signals, set up before the terminal opens. SIGINT stands for Ctrl-C;
// SIGTERM and SIGHUP ask the program to end; crashes put the terminal back
// before the default action.
namespace host_signals {
void Install();
// True when SIGINT arrived since the last TakeBreak.
bool BreakPending();
bool TakeBreak();
// SIGTERM or SIGHUP when one arrived, else 0.
int EndRequested();
// What to write to standard output and which modes to give standard input
// back when the program dies of a signal; both are copied.
void SetCrashRestore(const std::string& bytes, const termios* modes);
// Writes the crash restore bytes and modes now (async-signal-safe).
void RestoreAfterCrash();
}  // namespace host_signals

// The PC key for one result of ncurses' getch (status OK or KEY_CODE_YES).
int PcKeyFromCurses(int status, wint_t ch);
// Typed characters in the locale's character set (after setlocale), put
// together by the C library, for KeyDecoder.
class LocaleCharacters {
 public:
  enum Step : uint8_t { kCharacter, kMore, kBroken };
  Step Take(uint8_t byte, char32_t& character);
  bool Begun() const { return begun_; }
  void Reset() {
    state_ = mbstate_t{};
    begun_ = false;
  }

 private:
  mbstate_t state_ = {};
  bool begun_ = false;
};
using LocaleKeyDecoder = KeyDecoder<LocaleCharacters>;

// True when both descriptors are the very same terminal.
bool SameTerminal(int fd, int other_fd);
// True when the locale's character set is UTF-8 (after setlocale).
bool LocaleIsUtf8();

#endif  // TOLVANE_HOST_POSIX_TERMINALS_H_
