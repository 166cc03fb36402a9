// Program entry on the host: checks the command line, sets up the DOS view
// of the disk and the console, runs the program's body and ends it.
#ifndef TOLVANE_PLATFORM_PROGRAM_H_
#define TOLVANE_PLATFORM_PROGRAM_H_

struct ProgramInfo {
  const char* name;     // "tl-utils"
  const char* summary;  // one or two lines for --help
};

// Runs body with the console up. The program ends inside body through Halt,
// or with exit code 0 when body returns. --help and --version print a short
// text and give 0; any other argument gives a usage line and 2.
int RunProgram(int argc, char** argv, const ProgramInfo& info, void (*body)());

#endif  // TOLVANE_PLATFORM_PROGRAM_H_
