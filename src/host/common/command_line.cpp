// The command line of both tools: the options, --help's frame, --version.
#include "host/common/command_line.h"

#include <cstdio>
#include <cstring>

#include "platform/dos.h"
#include "host/common/screen_text.h"

Request RequestOf(int argc, char** argv) {
  if (argc <= 1) return Request::kRun;
  const char* option = argv[1];
  if (argc > 2) return Request::kWrongUse;
  if (std::strcmp(option, "--help") == 0 || std::strcmp(option, "-h") == 0) return Request::kHelp;
  if (std::strcmp(option, "--version") == 0) return Request::kVersion;
  if (std::strcmp(option, "--drives") == 0) return Request::kDrives;
  return Request::kWrongUse;
}

void PrintHelp(const ProgramInfo& info, const char* host_notes, const std::string& manual) {
  std::printf(
      "Usage: %s\n"
      "       %s --drives | --help | -h | --version\n"
      "%s\n%s\n"
      "%s"
      "%s"
      "More in %s.\n",
      info.name, info.name, info.summary, info.details, host_notes, info.exit_codes,
      manual.c_str());
}

void PrintVersion(const ProgramInfo& info) { std::printf("%s 1.1\n", info.name); }

std::string UsageLine(const char* name) {
  return std::string("usage: ") + name + " (takes no arguments; see " + name + " --help)";
}

std::string CurrentDosDirectory() {
  dos::Path path;
  if (dos::GetCurrentDirectory(path) != dos::kOk) return "?";
  return TextForTerminal(path.CStr(), true);
}
