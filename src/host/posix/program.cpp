// Program entry on the host: the command line first, then the drive table,
// then a terminal (ncurses on a terminal, plain otherwise), the signals and
// the console, and then the program's body.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/dos_host.h"
#include "platform/program.h"
#include "host/posix/terminals.h"

namespace {

void PrintHelp(const ProgramInfo& info) {
  std::printf(
      "Usage: %s\n"
      "%s\n\n"
      "It takes no arguments; start it in the door's directory. It shows the\n"
      "PC screen of the original in an 80x25 terminal (UTF-8 or plain ASCII,\n"
      "colour unless NO_COLOR is set); with input or output that is not a\n"
      "terminal it reads keys from standard input and prints its last screen.\n\n"
      "TOLVANE_DRIVES maps DOS drive letters to directories, e.g.\n"
      "  TOLVANE_DRIVES='C=/srv/bbs;D=/mnt/doors'\n"
      "Without it, drive C: is the root of the file system.\n",
      info.name, info.summary);
}

// Standard output took all that was written to it; a full or closed output
// is said on the error output (when that can be written) and gives 1.
int OutputWritten(const char* name) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  int error = errno;
  std::fprintf(stderr, "%s: cannot write to standard output: %s\n", name, std::strerror(error));
  return 1;
}

// The current directory; false with a message when it cannot be read.
bool CurrentDirectory(std::string& path, std::string& message) {
  for (size_t size = 4096; size <= (1u << 20); size *= 2) {
    std::string buffer(size, '\0');
    if (getcwd(buffer.data(), size) != nullptr) {
      path = buffer.c_str();
      return true;
    }
    if (errno != ERANGE) break;
  }
  message = std::string("cannot read the current directory: ") + std::strerror(errno);
  return false;
}

// The ncurses terminal when both ends are a terminal, else the plain one;
// null when the terminal is one terminfo cannot drive.
Terminal* ChooseTerminal(const char* name) {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return OpenCursesTerminal();
  return OpenPlainTerminal(name);
}

}  // namespace

int RunProgram(int argc, char** argv, const ProgramInfo& info, void (*body)()) {
  if (argc > 1) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
      PrintHelp(info);
      return OutputWritten(info.name);
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      std::printf("%s 1.1\n", info.name);
      return OutputWritten(info.name);
    }
    std::fprintf(stderr, "usage: %s (takes no arguments; see %s --help)\n", info.name, info.name);
    return 2;
  }
  std::string cwd, message;
  if (!CurrentDirectory(cwd, message) ||
      !dos::InitDrives(std::getenv("TOLVANE_DRIVES"), cwd, message)) {
    std::fprintf(stderr, "%s: %s\n", info.name, message.c_str());
    return 1;
  }
  host_signals::Install();
  Terminal* terminal = ChooseTerminal(info.name);
  if (terminal == nullptr) {
    const char* type = std::getenv("TERM");
    std::fprintf(stderr,
                 "%s: this terminal cannot be used (TERM=%s); set TERM to a type "
                 "terminfo knows, such as xterm\n",
                 info.name, type != nullptr ? type : "");
    return 1;
  }
  InitConsole(terminal);
  body();
  Halt(0);
}
