// Between the parts of the DOS host: the start-up code's interrupt handlers
// and notes, and what the file services share with the program entry.
#ifndef TOLVANE_HOST_DOS_DOS_HOST_H_
#define TOLVANE_HOST_DOS_DOS_HOST_H_

#include <cstdint>

#include "host/dos/machine.h"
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
// own disk transfer area; marks this run for its temporary files.
void InitFiles();

// Makes the drive and directory current that were current at InitFiles:
// DOS keeps one current directory for every program, so a program that
// changed it puts it back before it ends.
void RestoreStartDirectory();

// Puts in force the code page DOS reports as active when it is 437 or 865,
// else 437.
void FollowDosCodePage();

// Calls interrupt 21h; the DOS error code when it failed (carry set), with
// the code of a critical error in place of "fail on interrupt 24h".
int Dos(pc::Registers& r);

// The console: video memory, the keyboard BIOS or the keys of standard
// input when it is a file, the timer, the speaker and the mouse driver.
Terminal* OpenDosTerminal(const char* program_name);

}  // namespace doshost

#endif  // TOLVANE_HOST_DOS_DOS_HOST_H_
