// The command line of both tools: the options, --help's frame, --version.
#include "host/common/command_line.h"

#include <cstdio>
#include <cstring>

#include "platform/dos.h"
#include "host/common/screen_text.h"

namespace {

enum class Request { kRun, kHelp, kVersion, kDrives, kWrongUse };

Request RequestOf(int argc, char** argv) {
  if (argc <= 1) return Request::kRun;
  const char* option = argv[1];
  if (argc > 2) return Request::kWrongUse;
  if (std::strcmp(option, "--help") == 0 || std::strcmp(option, "-h") == 0) return Request::kHelp;
  if (std::strcmp(option, "--version") == 0) return Request::kVersion;
  if (std::strcmp(option, "--drives") == 0) return Request::kDrives;
  return Request::kWrongUse;
}

void PrintHelp(const ProgramInfo& info, const HostOptions& host) {
  std::printf(
      "Usage: %s\n"
      "       %s --drives | --help | -h | --version\n"
      "%s\n%s\n"
      "%s"
      "%s"
      "More in %s.\n",
      info.name, info.name, info.summary, info.details, host.help_notes, info.exit_codes,
      host.manual.c_str());
}

}  // namespace

int AnswerCommandLine(int argc, char** argv, const ProgramInfo& info, const HostOptions& host) {
  switch (RequestOf(argc, argv)) {
    case Request::kRun:
      return -1;
    case Request::kHelp:
      PrintHelp(info, host);
      return host.output_written(info.name);
    case Request::kVersion:
      std::printf("%s 1.1\n", info.name);
      return host.output_written(info.name);
    case Request::kDrives:
      return host.print_drives(info.name);
    case Request::kWrongUse:
      break;
  }
  host.print_error(std::string("usage: ") + info.name + " (takes no arguments; see " + info.name +
                   " --help)");
  return 2;
}

std::string CurrentDosDirectory() {
  dos::Path path;
  if (dos::GetCurrentDirectory(path) != dos::kOk) return "?";
  return TextForTerminal(path.CStr(), true);
}
