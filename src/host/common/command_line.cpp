// The command line's options, one table for every host, and their answers;
// the program's functions, run without a screen.
#include "host/common/command_line.h"

#include "platform/console.h"
#include "platform/short_string.h"

#ifndef TOLVANE_VERSION
#error "TOLVANE_VERSION is set by the build from the project's version"
#endif

namespace {

using Line = ShortString<255>;

// What an option is answered with: the program and the host.
struct Request {
  const ProgramInfo& info;
  const HostOutput& host;
};

// An option as the host shows it: /CHECK and /? on DOS, else --check and
// --help.
void AppendOption(Line& line, const HostOutput& host, const char* word) {
  if (!host.slash_shown) {
    line.Append("--");
    line.Append(word);
    return;
  }
  Line shown("/");
  shown.Append(word[0] == 'h' ? "?" : word);
  shown.UpperCase();
  line.Append(shown);
}

// The program's functions as a usage line shows them: "--check | --remove NAME".
void AppendFunctions(Line& line, const Request& r) {
  for (int i = 0; i < r.info.function_count; ++i) {
    const ProgramFunction& function = r.info.functions[i];
    if (i > 0) line.Append(" | ");
    AppendOption(line, r.host, function.word);
    if (function.value == nullptr) continue;
    line.Append(' ');
    line.Append(function.value);
  }
}

// "       tl-utils " before the options of a usage line.
void StartUsageLine(Line& line, const char* name) {
  line.Append("       ");
  line.Append(name);
  line.Append(' ');
}

int AnswerHelp(const Request& r) {
  auto write = r.host.write;
  const char* name = r.info.name;
  Line line("Usage: ");
  line.Append(name);
  line.Append('\n');
  if (r.info.function_count > 0) {
    StartUsageLine(line, name);
    AppendFunctions(line, r);
    line.Append('\n');
  }
  StartUsageLine(line, name);
  if (r.host.drives != nullptr) {
    AppendOption(line, r.host, "drives");
    line.Append(" | ");
  }
  AppendOption(line, r.host, "help");
  line.Append(" | ");
  AppendOption(line, r.host, "version");
  line.Append('\n');
  write(line.CStr());
  write(r.info.summary);
  write(r.info.details);
  // Each function on a line: its option padded to one column, what it does.
  for (int i = 0; i < r.info.function_count; ++i) {
    const ProgramFunction& function = r.info.functions[i];
    line = "  ";
    AppendOption(line, r.host, function.word);
    if (function.value != nullptr) {
      line.Append(' ');
      line.Append(function.value);
    }
    while (line.length < 17) line.Append(' ');
    line.Append(function.help);
    line.Append('\n');
    write(line.CStr());
  }
  write(r.host.notes);
  write(r.info.exit_codes);
  write(r.host.exit_codes_end);
  r.host.help_end(name);
  return r.host.finish(name);
}

int AnswerVersion(const Request& r) {
  r.host.write(r.info.name);
  r.host.write(" " TOLVANE_VERSION "\n");
  return r.host.finish(r.info.name);
}

int AnswerDrives(const Request& r) { return r.host.drives(r.info.name); }

// An option that prints something: its word (after "--", or "/" where the
// host takes that), the letters that stand for it (after "-" or "/"), and
// its answer.
struct Option {
  const char* word;
  const char* letters;
  int (*answer)(const Request& r);
};

constexpr Option kOptions[] = {
    {"help", "h?", AnswerHelp},
    {"version", "", AnswerVersion},
    {"drives", "", AnswerDrives},
};

bool SameWord(const char* a, const char* b) {
  for (; *a != 0 && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

// What an argument asks for: an option of the table or a function of the
// program; neither when both are null.
struct Asked {
  const Option* option = nullptr;
  const ProgramFunction* function = nullptr;
};

// "--word" or "-letter", and where the host takes them "/word" and
// "/letter" too, in either case. (Not inlined: the DOS programs have little
// room.)
[[gnu::noinline]] Asked AskedFor(const char* argument, const ProgramInfo& info, const HostOutput& host) {
  Asked asked;
  bool slash = host.slash_options && argument[0] == '/';
  bool dashes = argument[0] == '-' && argument[1] == '-';
  if (argument[0] != '-' && !slash) return asked;
  // The rest, in small letters where either case is taken.
  char rest[16];
  int n = 0;
  for (const char* p = argument + (dashes ? 2 : 1); *p != 0; ++p) {
    if (n == 15) return asked;
    bool capital = host.slash_options && *p >= 'A' && *p <= 'Z';
    rest[n++] = capital ? static_cast<char>(*p - 'A' + 'a') : *p;
  }
  rest[n] = 0;
  for (const Option& option : kOptions) {
    if ((slash || dashes) && SameWord(rest, option.word)) asked.option = &option;
    for (const char* l = option.letters; !dashes && n == 1 && *l != 0; ++l)
      if (rest[0] == *l) asked.option = &option;
  }
  for (int i = 0; i < info.function_count; ++i)
    if ((slash || dashes) && SameWord(rest, info.functions[i].word)) asked.function = &info.functions[i];
  return asked;
}

// A function of the program: the DOS services set up, a terminal that
// shows nothing, the report's output; then the function's exit code ends
// the program.
int RunFunction(const Request& r, const ProgramFunction& function, const char* value) {
  Terminal* terminal = r.host.start_function(r.info.name);
  if (terminal == nullptr) return 1;
  InitConsole(terminal);
  InitReport(r.host.report());
  Halt(function.run(value));
}

// Why the command line is not taken, from the word at fault: "tl-utils:
// --remove needs a NAME". Words longer than the line are cut where shown.
void SayWhyRefused(const Request& r, int argc, char** argv, const Asked& asked) {
  Line line;
  line.Append(r.info.name);
  line.Append(": ");
  const ProgramFunction* function = asked.function;
  bool taken = function != nullptr || (asked.option != nullptr &&
                                       (asked.option->answer != AnswerDrives || r.host.drives != nullptr));
  if (!taken) {
    bool option = argv[1][0] == '-' || (r.host.slash_options && argv[1][0] == '/');
    line.Append(option ? "unknown option " : "unexpected argument ");
    line.Append(argv[1]);
  } else if (function != nullptr && function->value != nullptr && (argc < 3 || argv[2][0] == 0)) {
    line.Append(argv[1]);
    line.Append(" needs a ");
    line.Append(function->value);
  } else {
    line.Append("unexpected argument ");
    line.Append(argv[function != nullptr && function->value != nullptr ? 3 : 2]);
    line.Append(" after ");
    line.Append(argv[1]);
  }
  r.host.write_error(line.CStr());
}

// The line for a command line the program does not take, on the error
// output after the reason; exit code 2.
int RefuseCommandLine(const Request& r) {
  const char* name = r.info.name;
  Line line("usage: ");
  line.Append(name);
  if (r.info.function_count == 0) {
    line.Append(" (without arguments, in the door's directory; see ");
  } else {
    line.Append(" [");
    AppendFunctions(line, r);
    line.Append("] (see ");
  }
  line.Append(name);
  line.Append(' ');
  AppendOption(line, r.host, "help");
  line.Append(')');
  r.host.write_error(line.CStr());
  return 2;
}

}  // namespace

int AnswerCommandLine(int argc, char** argv, const ProgramInfo& info, const HostOutput& host) {
  if (argc <= 1) return -1;
  Request request{info, host};
  Asked asked = AskedFor(argv[1], info, host);
  if (asked.option != nullptr && argc == 2 && (asked.option->answer != AnswerDrives || host.drives != nullptr))
    return asked.option->answer(request);
  const ProgramFunction* function = asked.function;
  // A function that takes a name takes one that is not empty.
  if (function != nullptr && argc == (function->value != nullptr ? 3 : 2) && (argc == 2 || argv[2][0] != 0))
    return RunFunction(request, *function, argc == 3 ? argv[2] : nullptr);
  SayWhyRefused(request, argc, argv, asked);
  return RefuseCommandLine(request);
}

int RunOnHost(int argc, char** argv, const ProgramInfo& info, void (*body)(), const HostOutput& host,
              Terminal* (*start)(const char* name)) {
  int answered = AnswerCommandLine(argc, argv, info, host);
  if (answered >= 0) return answered;
  Terminal* terminal = start(info.name);
  if (terminal == nullptr) return 1;
  InitConsole(terminal);
  body();
  Halt(0);
}
