// The command line of both tools, the same on every host that has one: no
// arguments to run, or one of the options that print something and end.
// The host adds what only it knows to --help and does --drives itself.
#ifndef TOLVANE_HOST_COMMON_COMMAND_LINE_H_
#define TOLVANE_HOST_COMMON_COMMAND_LINE_H_

#include <string>

#include "platform/program.h"

enum class Request { kRun, kHelp, kVersion, kDrives, kWrongUse };

Request RequestOf(int argc, char** argv);

// --help on standard output: the usage lines, what the program says of
// itself, the host's notes (how it maps DOS drives, its terminal), the exit
// codes and where the manual is ("man tl-utils").
void PrintHelp(const ProgramInfo& info, const char* host_notes, const std::string& manual);
// --version on standard output.
void PrintVersion(const ProgramInfo& info);
// The line for a command line the program does not take.
std::string UsageLine(const char* name);
// The DOS path of the current directory in UTF-8, as --drives shows it.
std::string CurrentDosDirectory();

#endif  // TOLVANE_HOST_COMMON_COMMAND_LINE_H_
