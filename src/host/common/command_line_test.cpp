// The command line's one table of options as each kind of host takes it:
// --word and -letter everywhere, /word and /letter in either case where
// DOS programs are at home, --drives only where drives are mapped; the
// program's functions run with the host's start and report, a name where
// they take one; --help shows it all in the host's spelling.
#include "host/common/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_terminal.h"
#include "recorded_report.h"

namespace {

std::string out, err, ran;
bool host_starts = true;  // whether the host can start a function's run
void Write(const char* text) { out += text; }
void WriteError(const char* line) { err += std::string(line) + "\n"; }
int Finish(const char*) { return 0; }
int Drives(const char* name) {
  out += std::string(name) + " drives\n";
  return 7;
}
void HelpEnd(const char* name) { out += std::string("More on ") + name + ".\n"; }

// A function's run: the fake terminal, and the report's lines recorded.
FakeTerminal* terminal = nullptr;
RecordedReport* report = nullptr;
Terminal* StartFunction(const char* name) {
  ran += std::string("start ") + name + "; ";
  return host_starts ? terminal : nullptr;
}
ReportOutput* Report() { return report; }

const HostOutput kPosix = {Write, WriteError, Finish, Drives,        "Notes.\n", "; 128+n.\n",
                           HelpEnd, false,    false,  StartFunction, Report};
const HostOutput kWindows = {Write, WriteError, Finish, Drives,        "Notes.\n", ".\n",
                             HelpEnd, true,     false,  StartFunction, Report};
const HostOutput kDos = {Write, WriteError, Finish, nullptr,       "", ".\n",
                         HelpEnd, true,     true,   StartFunction, Report};

// Each function says what it was given and gives an exit code of its own.
const ProgramFunction kFunctions[] = {
    {"check", nullptr, "checks.", [](const char*) {
       ReportLine(LineKind::kProblem, "Problem: checked");
       return 1;
     }},
    {"remove", "NAME", "removes NAME.", [](const char* name) {
       ReportLine(LineKind::kPlain, (std::string("removed ") + name).c_str());
       return 0;
     }},
};
const ProgramInfo kUtils = {"tl-utils", "Summary.\n", "Details.\n", "Exit codes", kFunctions, 2};
const ProgramInfo kConvert = {"tl-convert", "Summary.\n", "Details.\n", "Exit codes"};

// The exit code, what went to standard output and what to the error
// output, the host's starts, and the report's lines.
struct Answer {
  int code;
  std::string out, err, ran, report;
  bool operator==(const Answer&) const = default;
};

Answer Answered(const HostOutput& host, const ProgramInfo& info, std::vector<const char*> args) {
  out.clear();
  err.clear();
  ran.clear();
  FakeTerminal fake;
  RecordedReport recorded;
  terminal = &fake;
  report = &recorded;
  args.insert(args.begin(), info.name);
  int code = -2;
  try {
    code = AnswerCommandLine(static_cast<int>(args.size()), const_cast<char**>(args.data()), info, host);
  } catch (const ProgramEnded& ended) {
    code = ended.exit_code;
  }
  InitReport(nullptr);
  return {code, out, err, ran, recorded.Text()};
}

void PrintTo(const Answer& a, std::ostream* os) {
  *os << a.code << " [" << a.out << "] [" << a.err << "] [" << a.ran << "] [" << a.report << "]";
}

TEST(CommandLine, EachHostTakesTheOptionsOfTheOneTable) {
  const std::string help = "Usage: tl-convert\n       tl-convert --drives | --help | --version\nSummary.\n"
                           "Details.\nNotes.\nExit codes; 128+n.\nMore on tl-convert.\n";
  const std::string dos_help = "Usage: tl-convert\n       tl-convert /? | /VERSION\nSummary.\nDetails.\n"
                               "Exit codes.\nMore on tl-convert.\n";
  const std::string version = "tl-convert " TOLVANE_VERSION "\n";
  // A command line not taken: why, from the word at fault, then the usage.
  auto wrong = [](const std::string& why) {
    return Answer{2, "", "tl-convert: " + why + "\nusage: tl-convert (without arguments, in the door's directory; see tl-convert --help)\n", "", ""};
  };
  auto dos_wrong = [](const std::string& why) {
    return Answer{2, "", "tl-convert: " + why + "\nusage: tl-convert (without arguments, in the door's directory; see tl-convert /?)\n", "", ""};
  };
  struct Case {
    std::vector<const char*> args;
    Answer posix, dos;
  };
  const Case cases[] = {
      {{}, {-1, "", "", "", ""}, {-1, "", "", "", ""}},
      {{"--help"}, {0, help, "", "", ""}, {0, dos_help, "", "", ""}},
      {{"-h"}, {0, help, "", "", ""}, {0, dos_help, "", "", ""}},
      {{"/?"}, wrong("unexpected argument /?"), {0, dos_help, "", "", ""}},
      {{"/Help"}, wrong("unexpected argument /Help"), {0, dos_help, "", "", ""}},
      {{"-H"}, wrong("unknown option -H"), {0, dos_help, "", "", ""}},
      {{"--version"}, {0, version, "", "", ""}, {0, version, "", "", ""}},
      {{"/VERSION"}, wrong("unexpected argument /VERSION"), {0, version, "", "", ""}},
      {{"--drives"}, {7, "tl-convert drives\n", "", "", ""}, dos_wrong("unknown option --drives")},
      {{"--help", "more"}, wrong("unexpected argument more after --help"),
       dos_wrong("unexpected argument more after --help")},
      {{"--check"}, wrong("unknown option --check"), dos_wrong("unknown option --check")},
      {{"-x"}, wrong("unknown option -x"), dos_wrong("unknown option -x")},
      {{"help"}, wrong("unexpected argument help"), dos_wrong("unexpected argument help")},
      {{"--h"}, wrong("unknown option --h"), dos_wrong("unknown option --h")},
      {{"-help"}, wrong("unknown option -help"), dos_wrong("unknown option -help")},
      {{"--a-word-far-too-long-for-any-option"}, wrong("unknown option --a-word-far-too-long-for-any-option"),
       dos_wrong("unknown option --a-word-far-too-long-for-any-option")},
  };
  for (const Case& c : cases) {
    std::string line = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(Answered(kPosix, kConvert, c.args), c.posix) << line;
    EXPECT_EQ(Answered(kDos, kConvert, c.args), c.dos) << line;
  }
}

// A function runs once the host has started it, with its name where it
// takes one, and its exit code ends the program; a function given the
// wrong number of words, or an empty name, is a wrong command line.
TEST(CommandLine, TheProgramsFunctionsRunWithTheHostsStartAndReport) {
  const std::string start = "start tl-utils; ";
  const Answer checked = {1, "", "", start, "Problem: checked\n"};
  const Answer removed = {0, "", "", start, "removed Old.tl\n"};
  auto wrong = [](const std::string& why) {
    return Answer{2, "", "tl-utils: " + why + "\nusage: tl-utils [--check | --remove NAME] (see tl-utils --help)\n", "", ""};
  };
  auto dos_wrong = [](const std::string& why) {
    return Answer{2, "", "tl-utils: " + why + "\nusage: tl-utils [/CHECK | /REMOVE NAME] (see tl-utils /?)\n", "", ""};
  };
  struct Case {
    std::vector<const char*> args;
    Answer posix, windows, dos;
  };
  const Case cases[] = {
      {{"--check"}, checked, checked, checked},
      {{"/check"}, wrong("unexpected argument /check"), checked, checked},
      {{"/CHECK"}, wrong("unexpected argument /CHECK"), checked, checked},
      {{"--remove", "Old.tl"}, removed, removed, removed},
      {{"/Remove", "Old.tl"}, wrong("unexpected argument /Remove"), removed, removed},
      {{"--remove"}, wrong("--remove needs a NAME"), wrong("--remove needs a NAME"), dos_wrong("--remove needs a NAME")},
      {{"--remove", ""}, wrong("--remove needs a NAME"), wrong("--remove needs a NAME"),
       dos_wrong("--remove needs a NAME")},
      {{"--remove", "A", "B"}, wrong("unexpected argument B after --remove"),
       wrong("unexpected argument B after --remove"), dos_wrong("unexpected argument B after --remove")},
      {{"--check", "more"}, wrong("unexpected argument more after --check"),
       wrong("unexpected argument more after --check"), dos_wrong("unexpected argument more after --check")},
      {{"-c"}, wrong("unknown option -c"), wrong("unknown option -c"), dos_wrong("unknown option -c")},
      {{"--checks"}, wrong("unknown option --checks"), wrong("unknown option --checks"),
       dos_wrong("unknown option --checks")},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const char* arg : c.args) line += std::string(arg) + " ";
    EXPECT_EQ(Answered(kPosix, kUtils, c.args), c.posix) << line;
    EXPECT_EQ(Answered(kWindows, kUtils, c.args), c.windows) << line;
    EXPECT_EQ(Answered(kDos, kUtils, c.args), c.dos) << line;
  }
  // A host that cannot start (it has said why) runs nothing and gives 1.
  host_starts = false;
  EXPECT_EQ(Answered(kPosix, kUtils, {"--check"}), (Answer{1, "", "", start, ""}));
  host_starts = true;
}

// --help shows the functions in the host's spelling, each on a line of its
// own with what it does, before the host's notes.
TEST(CommandLine, HelpShowsTheFunctionsAsTheHostSpellsThem) {
  EXPECT_EQ(Answered(kWindows, kUtils, {"/?"}).out,
            "Usage: tl-utils\n"
            "       tl-utils --check | --remove NAME\n"
            "       tl-utils --drives | --help | --version\n"
            "Summary.\nDetails.\n"
            "  --check        checks.\n"
            "  --remove NAME  removes NAME.\n"
            "Notes.\nExit codes.\nMore on tl-utils.\n");
  EXPECT_EQ(Answered(kDos, kUtils, {"/?"}).out,
            "Usage: tl-utils\n"
            "       tl-utils /CHECK | /REMOVE NAME\n"
            "       tl-utils /? | /VERSION\n"
            "Summary.\nDetails.\n"
            "  /CHECK         checks.\n"
            "  /REMOVE NAME   removes NAME.\n"
            "Exit codes.\nMore on tl-utils.\n");
}

}  // namespace
