// The command line's options, one table for every host, and their answers.
#include "host/common/command_line.h"

#include "platform/console.h"


#ifndef TOLVANE_VERSION
#error "TOLVANE_VERSION is set by the build from the project's version"
#endif

namespace {

// What an option is answered with: the program, the host, and the word
// that follows an option that takes one.
struct Request {
  const ProgramInfo& info;
  const HostOutput& host;
  const char* value;
};

int AnswerHelp(const Request& r) {
  auto write = r.host.write;
  const char* name = r.info.name;
  write("Usage: ");
  write(name);
  if (r.host.options != nullptr) {
    write("\n       ");
    write(name);
    write(" ");
    write(r.host.options);
  }
  write("\n");
  write(r.info.summary);
  write("\n");
  write(r.info.details);
  write("\n");
  write(r.host.notes);
  write(r.info.exit_codes);
  r.host.help_end(name);
  return r.host.finish(name);
}

int AnswerVersion(const Request& r) {
  r.host.write(r.info.name);
  r.host.write(" " TOLVANE_VERSION "\n");
  return r.host.finish(r.info.name);
}

int AnswerDrives(const Request& r) { return r.host.drives(r.info.name); }

// An option: its word (after "--", or "/" where the host takes that), the
// letters that stand for it (after "-" or "/"), whether a word follows it,
// and its answer.
struct Option {
  const char* word;
  const char* letters;
  bool takes_value;
  int (*answer)(const Request& r);
};

constexpr Option kOptions[] = {
    {"help", "h?", false, AnswerHelp},
    {"version", "", false, AnswerVersion},
    {"drives", "", false, AnswerDrives},
};

bool SameWord(const char* a, const char* b) {
  for (; *a != 0 && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

// The option the argument names: "--word" or "-letter", and where the host
// takes them "/word" and "/letter" too, in either case; null for none. (Not
// inlined: the DOS programs have little room.)
[[gnu::noinline]] const Option* OptionOf(const char* argument, const HostOutput& host) {
  bool slash = host.slash_options && argument[0] == '/';
  bool dashes = argument[0] == '-' && argument[1] == '-';
  if (argument[0] != '-' && !slash) return nullptr;
  // The rest, in small letters where either case is taken.
  char rest[16];
  int n = 0;
  for (const char* p = argument + (dashes ? 2 : 1); *p != 0; ++p) {
    if (n == 15) return nullptr;
    bool capital = host.slash_options && *p >= 'A' && *p <= 'Z';
    rest[n++] = capital ? static_cast<char>(*p - 'A' + 'a') : *p;
  }
  rest[n] = 0;
  for (const Option& option : kOptions) {
    if ((slash || dashes) && SameWord(rest, option.word)) return &option;
    for (const char* l = option.letters; !dashes && n == 1 && *l != 0; ++l)
      if (rest[0] == *l) return &option;
  }
  return nullptr;
}

}  // namespace

int AnswerCommandLine(int argc, char** argv, const ProgramInfo& info, const HostOutput& host) {
  if (argc <= 1) return -1;
  const Option* option = OptionOf(argv[1], host);
  bool fits = option != nullptr && argc == (option->takes_value ? 3 : 2);
  if (fits && (option->answer != AnswerDrives || host.drives != nullptr))
    return option->answer(Request{info, host, option->takes_value ? argv[2] : nullptr});
  const char* const usage[] = {"usage: ", info.name, " (takes no arguments; see ", info.name, " ",
                               host.help_option, ")"};
  char line[256];
  int n = 0;
  for (const char* text : usage)
    for (; *text != 0 && n < 255; ++text) line[n++] = *text;
  line[n] = 0;
  host.write_error(line);
  return 2;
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
