// Program entry on the host: checks the command line, sets up the DOS view
// of the disk and the console, runs the program's body and ends it.
#ifndef TOLVANE_PLATFORM_PROGRAM_H_
#define TOLVANE_PLATFORM_PROGRAM_H_

// What a program says of itself. The texts are plain ASCII, the same on
// every host; the host adds its usage lines, how it maps DOS drives and its
// terminal to --help.
struct ProgramInfo {
  const char* name;        // "tl-utils"
  const char* summary;     // one or two lines: what the program does
  const char* details;     // the menu keys or the steps, and the files read and written
  const char* exit_codes;  // what each exit code means
};

// Runs body with the console up. The program ends inside body through Halt,
// or with exit code 0 when body returns. --help (or -h) and --version print
// a short text and give 0; --drives prints the DOS drives in use and gives
// 0, or 1 where the program would refuse to start; any other argument gives
// a usage line and 2.
int RunProgram(int argc, char** argv, const ProgramInfo& info, void (*body)());

#endif  // TOLVANE_PLATFORM_PROGRAM_H_
