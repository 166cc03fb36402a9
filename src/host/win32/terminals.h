// The Windows host's terminals and what they share with the program entry:
// a terminal on the Win32 console for interactive sessions, a plain one for
// output redirected to a file or a pipe, the console control handler that
// turns Ctrl-C and Ctrl-Break into a flag, and the helpers both terminals
// use for keys and for the last screen as lines of text.
#ifndef TOLVANE_HOST_WIN32_TERMINALS_H_
#define TOLVANE_HOST_WIN32_TERMINALS_H_

#include "host/win32/windows_api.h"

#include <string>

#include "platform/report.h"
#include "platform/screen_model.h"
#include "platform/terminal.h"
#include "host/common/pc_keys.h"
#include "host/common/utf8.h"
#include "host/common/screen_text.h"

// The console terminal when standard input and output are both the
// console; null when they are not.
Terminal* OpenConsoleTerminal();
// A terminal for output that is not the console: nothing is drawn while the
// program runs and the last screen is written out as plain lines.
Terminal* OpenPlainTerminal(const char* program_name);

// For the command-line functions: the report's lines on standard output
// (on the console in its own characters and colours, unless NO_COLOR is
// set; else in UTF-8), and a terminal without a screen, whose end writes
// the message through write_error and gives 1 when finish(name) says that
// standard output did not take the report whole.
ReportOutput* OpenStandardReport();
Terminal* OpenReportTerminal(const char* name, int (*finish)(const char* name),
                             void (*write_error)(const char* line));

// Ctrl-C and Ctrl-Break, which the console hands to a control handler on a
// thread of its own: the handler only raises a flag and sets an event that
// waits wake up on.
namespace console_break {
void Install();
bool Pending();
bool Take();  // true when a break came since the last Take
HANDLE Event();
}  // namespace console_break

// The PC key for a console key event (a key going down): the character it
// types, or for a key that types none (function and cursor keys)
// kExtendedKey and its PC scan code; kNoKey for Shift, Ctrl, Alt and the
// like.
int PcKeyFromEvent(const KEY_EVENT_RECORD& key);

// The character a cell shows (a blank where it shows nothing).
wchar_t CellCharacter(Cell cell);
// Writes all the bytes to the handle (a file or a pipe); false, with the
// reason for GetLastError, when it did not take them all.
bool WriteAll(HANDLE out, const std::string& bytes);
// Writes a line of the code page's bytes to the handle in UTF-8, with its
// line end.
bool WriteLine(HANDLE out, const char* line);
// True when the handle is a console (input or screen buffer).
bool IsConsole(HANDLE handle);

#endif  // TOLVANE_HOST_WIN32_TERMINALS_H_
