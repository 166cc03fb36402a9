// The command line of both tools, the same on every host: no arguments to
// run, a function of the program (tl-utils --check), or one of the options
// that print something and end. The options are one table
// (command_line.cpp), each answered once for every host; a host gives only
// what is its own: how it writes to its outputs, --drives, its part of
// --help, and the start of a run without a screen.
#ifndef TOLVANE_HOST_COMMON_COMMAND_LINE_H_
#define TOLVANE_HOST_COMMON_COMMAND_LINE_H_

#include "platform/program.h"
#include "platform/report.h"
#include "platform/terminal.h"

struct HostOutput {
  // Writes text on standard output; '\n' ends a line.
  void (*write)(const char* text);
  // Writes one line that says what went wrong on the error output.
  void (*write_error)(const char* line);
  // 0 when standard output took all that was written to it; 1, said on the
  // error output, when it did not.
  int (*finish)(const char* name);
  // --drives; gives the exit code. Null where the drives are the machine's
  // own and nothing maps them (DOS).
  int (*drives)(const char* name);
  // --help: the host's lines on its drives and terminal (after the
  // program's functions), the end of the exit codes' sentence ("; 128+n
  // the signal n.\n" where there are signals), and its last words (where
  // the rest is told: the manual page, the README).
  const char* notes;
  const char* exit_codes_end;
  void (*help_end)(const char* name);
  // Options are also written /word and /letter ("/?"), letters in either
  // case, as DOS programs take them.
  bool slash_options;
  // They are shown that way too (/CHECK, /?), as on DOS; else as --check.
  bool slash_shown;
  // A run of a function of the program: the drive table set up as for a
  // run, and a terminal that shows no screen and only ends the program (a
  // message on the error output, the exit code; 1 when the report could
  // not be written whole); null, having said why, where the run cannot
  // start. Then the output the report's lines go to.
  Terminal* (*start_function)(const char* name);
  ReportOutput* (*report)();
};

// Answers an option that prints something and ends, or runs a function of
// the program, giving the exit code (2 for a command line the tools do not
// take); -1 when the command line asks to run the program.
int AnswerCommandLine(int argc, char** argv, const ProgramInfo& info, const HostOutput& host);

// RunProgram on every host: the command line answered first, then the
// host's start (its drives, its breaks, its terminal; null once it has said
// why it cannot start, which gives exit code 1), then the body with the
// console up, ended through Halt.
int RunOnHost(int argc, char** argv, const ProgramInfo& info, void (*body)(), const HostOutput& host,
              Terminal* (*start)(const char* name));

#endif  // TOLVANE_HOST_COMMON_COMMAND_LINE_H_
