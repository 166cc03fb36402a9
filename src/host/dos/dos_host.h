// Between the parts of the DOS host: the start-up code's interrupt handlers
// and notes, and what the file services share with the program entry.
#ifndef TOLVANE_HOST_DOS_DOS_HOST_H_
#define TOLVANE_HOST_DOS_DOS_HOST_H_

#include <cstdint>

#include "host/dos/machine.h"
#include "platform/report.h"
#include "platform/terminal.h"

extern "C" {
// Set by the interrupt 23h handler when DOS saw Ctrl-C or Ctrl-Break.
extern volatile uint8_t dos_break_flag;
// Set by the interrupt 24h handler: the critical error's code in the low byte.
extern volatile uint16_t dos_critical_error;
void dos_break_handler();
void dos_critical_handler();
// The segment of the program segment prefix (the command tail, the
// environment's segment), which lies outside the data segment.
extern uint16_t dos_psp_segment;
}

namespace doshost {

// Installs the Ctrl-C and critical error handlers and the file services'
// own disk transfer area; marks this run for its temporary files and notes
// the drive and directory to return to at the end.
void InitFiles();

// Ends the program with the exit code, however it ends: the door's lock
// is released (a lock left behind keeps every copy of the tools out), and
// the drive and directory current at InitFiles are current again (DOS keeps
// one current directory for every program, so a program that changed it
// puts it back before it ends).
[[noreturn]] void LeaveProgram(int exit_code);

// Puts in force the code page DOS reports as active when it is 437 or 865,
// else 437.
void FollowDosCodePage();

// Calls interrupt 21h; the DOS error code when it failed (carry set), with
// the code of a critical error in place of "fail on interrupt 24h".
int Dos(pc::Registers& r);

// The console: video memory, the keyboard BIOS or the keys of standard
// input when it is a file, the timer, the speaker and the mouse driver.
// For a command-line function (report) it shows no screen and touches no
// video mode: its end writes only the message, on the error output.
Terminal* OpenDosTerminal(const char* program_name, bool report = false);

// Writes to a handle through DOS (1 standard output, 2 the error output,
// which is the screen); false when it did not take every byte. A failure
// on standard output is kept for OutputWritten.
bool WriteBytes(uint16_t handle, const char* bytes, uint16_t count);
// Writes text, each '\n' as DOS's line end.
void Print(uint16_t handle, const char* text);
// 0 when standard output took all that was written to it; 1, said on the
// error output with the reason, when it did not.
int OutputWritten(const char* name);
// The command-line functions' report on standard output.
ReportOutput* OpenReport();

}  // namespace doshost

#endif  // TOLVANE_HOST_DOS_DOS_HOST_H_
