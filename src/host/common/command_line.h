// The command line of both tools, the same on every host that has one: no
// arguments to run, or one of the options that print something and end
// (--help, -h, --version, --drives). The host gives what only it knows:
// its part of --help, --drives itself, and how it writes to its outputs.
#ifndef TOLVANE_HOST_COMMON_COMMAND_LINE_H_
#define TOLVANE_HOST_COMMON_COMMAND_LINE_H_

#include <string>

#include "platform/program.h"

struct HostOptions {
  // --help's paragraphs on how the host maps DOS drives and on its terminal.
  const char* help_notes;
  // Where the manual is, for "More in ...": "man tl-utils", "tl-utils.txt".
  std::string manual;
  // --drives; gives the exit code.
  int (*print_drives)(const char* name);
  // 0 when standard output took all that was written to it; 1, said on the
  // error output, when it did not.
  int (*output_written)(const char* name);
  // Writes one line to the error output.
  void (*print_error)(const std::string& line);
};

// Answers an option that prints something and ends, giving the exit code
// (2 for a command line the tools do not take); -1 when the command line
// asks to run the program.
int AnswerCommandLine(int argc, char** argv, const ProgramInfo& info, const HostOptions& host);

// The DOS path of the current directory in UTF-8, as --drives shows it.
std::string CurrentDosDirectory();

#endif  // TOLVANE_HOST_COMMON_COMMAND_LINE_H_
