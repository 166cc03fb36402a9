// The command line of both tools, the same on every host: no arguments to
// run, or one of the options that print something and end. The options are
// one table (command_line.cpp), each answered once for every host; a host
// gives only what is its own: how it writes to its outputs, --drives, and
// its part of --help.
#ifndef TOLVANE_HOST_COMMON_COMMAND_LINE_H_
#define TOLVANE_HOST_COMMON_COMMAND_LINE_H_

#include "platform/program.h"
#include "platform/terminal.h"

struct HostOutput {
  // Writes text on standard output; '\n' ends a line.
  void (*write)(const char* text);
  // Writes one line that says what went wrong (the error output; standard
  // output on DOS).
  void (*write_error)(const char* line);
  // 0 when standard output took all that was written to it; 1, said on the
  // error output, when it did not.
  int (*finish)(const char* name);
  // --drives; gives the exit code. Null where the drives are the machine's
  // own and nothing maps them (DOS).
  int (*drives)(const char* name);
  // --help: the options as its usage line shows them (null for none), the
  // host's words on its drives and terminal, before the exit codes, and
  // its last words (where the manual is).
  const char* options;
  const char* notes;
  void (*help_end)(const char* name);
  // The option the usage line of a wrong command line points to: "--help".
  const char* help_option;
  // Options are also written /word and /letter ("/?"), letters in either
  // case, as DOS programs take them.
  bool slash_options;
};

// Answers an option that prints something and ends, giving the exit code
// (2 for a command line the tools do not take); -1 when the command line
// asks to run the program.
int AnswerCommandLine(int argc, char** argv, const ProgramInfo& info, const HostOutput& host);

// RunProgram on every host: the command line answered first, then the
// host's start (its drives, its breaks, its terminal; null once it has said
// why it cannot start, which gives exit code 1), then the body with the
// console up, ended through Halt.
int RunOnHost(int argc, char** argv, const ProgramInfo& info, void (*body)(), const HostOutput& host,
              Terminal* (*start)(const char* name));

#endif  // TOLVANE_HOST_COMMON_COMMAND_LINE_H_
