// Program entry on the host: checks the command line, sets up the DOS view
// of the disk and the console, runs the program's body or one of its
// command-line functions, and ends it.
#ifndef TOLVANE_PLATFORM_PROGRAM_H_
#define TOLVANE_PLATFORM_PROGRAM_H_

// A function of a program that runs from the command line instead of its
// screens (tl-utils --check): the word that names it, the word for the
// name that follows it (null when none does), a line on what it does for
// --help, and its body, which gives the exit code. It runs in the current
// directory with the DOS services set up and no screen: it writes report
// lines (report.h), and a failure ends it through FailAndHalt, whose
// message goes to the error output.
struct ProgramFunction {
  const char* word;   // "remove": --remove, and /REMOVE where DOS programs are at home
  const char* value;  // "NAME", or null
  const char* help;   // at most 62 columns
  int (*run)(const char* value);
};

// What a program says of itself. The texts are plain ASCII, the same on
// every host; the host adds its usage lines, how it maps DOS drives and its
// terminal to --help, which fits an 80x25 screen.
struct ProgramInfo {
  const char* name;        // "tl-utils"
  const char* summary;     // one or two lines: what the program does
  const char* details;     // the menu keys or the steps, in a few lines
  // What each exit code means, ending without a full stop: the host adds
  // its own (128+n for a signal where there are signals).
  const char* exit_codes;
  const ProgramFunction* functions = nullptr;
  int function_count = 0;
};

// Runs body with the console up. The program ends inside body through Halt,
// or with exit code 0 when body returns. --help (or -h) and --version print
// a short text and give 0; --drives (where the host maps drives, not DOS)
// prints the DOS drives in use and gives 0, or 1 where the program would
// refuse to start or to store the current directory's path; a function of
// the program runs and gives its exit code; any other argument gives a
// usage line and 2.
int RunProgram(int argc, char** argv, const ProgramInfo& info, void (*body)());

#endif  // TOLVANE_PLATFORM_PROGRAM_H_
