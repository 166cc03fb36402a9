// The command line's one table of options as each kind of host takes it:
// --word and -letter everywhere, /word and /letter in either case where
// DOS programs are at home, --drives only where drives are mapped.
#include "host/common/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string out, err;
void Write(const char* text) { out += text; }
void WriteError(const char* line) { err += std::string(line) + "\n"; }
int Finish(const char*) { return 0; }
int Drives(const char* name) {
  out += std::string(name) + " drives\n";
  return 7;
}
void HelpEnd(const char* name) { out += std::string("More on ") + name + ".\n"; }

const HostOutput kPosix = {Write, WriteError, Finish, Drives, "--drives | --help", "Notes.\n", HelpEnd,
                           "--help", false};
const HostOutput kDos = {Write, WriteError, Finish, nullptr, nullptr, "", HelpEnd, "/?", true};
const ProgramInfo kInfo = {"tl-utils", "Summary.\n", "Details.\n", "Exit codes.\n"};

// The exit code, what went to standard output and what to the error output.
struct Answer {
  int code;
  std::string out, err;
  bool operator==(const Answer&) const = default;
};

Answer Answered(const HostOutput& host, std::vector<const char*> args) {
  out.clear();
  err.clear();
  args.insert(args.begin(), "tl-utils");
  int code = AnswerCommandLine(static_cast<int>(args.size()), const_cast<char**>(args.data()), kInfo, host);
  return {code, out, err};
}

void PrintTo(const Answer& a, std::ostream* os) { *os << a.code << " [" << a.out << "] [" << a.err << "]"; }

TEST(CommandLine, EachHostTakesTheOptionsOfTheOneTable) {
  const std::string help = "Usage: tl-utils\n       tl-utils --drives | --help\nSummary.\n\nDetails.\n\n"
                           "Notes.\nExit codes.\nMore on tl-utils.\n";
  const std::string dos_help = "Usage: tl-utils\nSummary.\n\nDetails.\n\nExit codes.\nMore on tl-utils.\n";
  const std::string version = "tl-utils " TOLVANE_VERSION "\n";
  const Answer wrong = {2, "", "usage: tl-utils (takes no arguments; see tl-utils --help)\n"};
  const Answer dos_wrong = {2, "", "usage: tl-utils (takes no arguments; see tl-utils /?)\n"};
  struct Case {
    std::vector<const char*> args;
    Answer posix, dos;
  };
  const Case cases[] = {
      {{}, {-1, "", ""}, {-1, "", ""}},
      {{"--help"}, {0, help, ""}, {0, dos_help, ""}},
      {{"-h"}, {0, help, ""}, {0, dos_help, ""}},
      {{"/?"}, wrong, {0, dos_help, ""}},
      {{"/Help"}, wrong, {0, dos_help, ""}},
      {{"-H"}, wrong, {0, dos_help, ""}},
      {{"--version"}, {0, version, ""}, {0, version, ""}},
      {{"/VERSION"}, wrong, {0, version, ""}},
      {{"--drives"}, {7, "tl-utils drives\n", ""}, dos_wrong},
      {{"--help", "more"}, wrong, dos_wrong},
      {{"-x"}, wrong, dos_wrong},
      {{"help"}, wrong, dos_wrong},
      {{"--h"}, wrong, dos_wrong},
      {{"-help"}, wrong, dos_wrong},
      {{"--a-word-far-too-long-for-any-option"}, wrong, dos_wrong},
  };
  for (const Case& c : cases) {
    std::string line = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(Answered(kPosix, c.args), c.posix) << line;
    EXPECT_EQ(Answered(kDos, c.args), c.dos) << line;
  }
}

}  // namespace
