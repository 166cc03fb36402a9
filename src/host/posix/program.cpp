// Program entry on POSIX, through RunOnHost (host/common/command_line.h):
// what this host answers on the command line (its outputs, --drives, its
// part of --help), and the start of a run: the code page and the drive
// table (from TOLVANE_CODEPAGE or a codepage file, and TOLVANE_DRIVES or a
// drives file, see code_page_places.h and drive_map.h), the signals and a
// terminal (ncurses on a terminal, plain otherwise); or for a command-line
// function the code page, the drive table and a terminal without a screen.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dos.h"
#include "platform/dos_host.h"
#include "platform/program.h"
#include "host/common/code_page_setting.h"
#include "host/common/command_line.h"
#include "host/common/door_path.h"
#include "host/common/message.h"
#include "host/common/screen_text.h"
#include "host/posix/code_page_places.h"
#include "host/posix/drive_map.h"
#include "host/posix/terminals.h"

namespace {

// What --help says of this host, after the program's functions: --drives,
// how to map DOS drives and where the code page is set.
constexpr char kHostNotes[] =
    "  --drives       shows the drive map and the current directory's DOS path\n"
    "DOS drives: map the drive letters as your DOS emulator does, one X=/path a\n"
    "line in ~/.config/tolvane/drives or /etc/tolvane/drives, or for one run:\n"
    "  TOLVANE_DRIVES='C=/home/sysop/.dosemu/drive_c;D=/srv/bbs'\n"
    "Nordic board: code page 865 in TOLVANE_CODEPAGE or ~/.config/tolvane/codepage\n";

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

// The code page (first: it names the folders) and the map in use for the
// current directory; false with a message.
bool ChooseMap(std::string& cwd, drives::Map& map, std::string& message) {
  return CurrentDirectory(cwd, message) &&
         code_page_places::Choose(code_page_places::FromEnvironment(), message) &&
         drive_map::Choose(drive_map::FromEnvironment(), cwd, map, message);
}

// Sets up the drive table for the current directory from the map; false
// with a message for the sysop that names where the map came from.
bool SetUpDrives(const std::string& cwd, const drives::Map& map, std::string& message) {
  Message said;
  dos::SetDriveMapDescription(drive_map::Describe(map, drive_map::FromEnvironment()).c_str());
  if (drives::StartDrives(map, cwd.c_str(), drive_map::kRules, said)) return true;
  message = said.Text();
  return false;
}

// --drives: the map in use, where each drive came from, and the current
// directory as DOS sees it. 1 when the map is wrong or the current
// directory lies on no drive, for the tools would refuse to start here.
int PrintDrives(const char* name) {
  std::string cwd, message;
  drives::Map map;
  if (!ChooseMap(cwd, map, message)) {
    std::fprintf(stderr, "%s: %s\n", name, message.c_str());
    return 1;
  }
  std::fputs(drive_map::Describe(map, drive_map::FromEnvironment()).c_str(), stdout);
  char code_page[kMessageTextSize];
  code_page_setting::DescribeInUtf8(code_page, sizeof code_page);
  std::fputs(code_page, stdout);
  bool mapped = SetUpDrives(cwd, map, message);
  char dos_cwd[dos::Path::kMax * 3 + 1] = "on no DOS drive";
  dos::Path path;
  if (mapped && dos::GetCurrentDirectory(path) == dos::kOk)
    TextForTerminal(path.CStr(), Charset::kUtf8, dos_cwd, sizeof dos_cwd);
  std::printf("Current directory: %s (%s)\n", dos_cwd, cwd.c_str());
  int written = OutputWritten(name);
  if (!mapped) {
    std::fprintf(stderr, "%s: %s\n", name, message.c_str());
    return 1;
  }
  ShortString<255> reason;
  bool advise = false;
  if (CurrentPathStorable(reason, advise)) return written;
  char text[kMessageTextSize];
  TextForTerminal(reason.CStr(), Charset::kUtf8, text, sizeof text);
  std::fprintf(stderr, "%s: %s.\n", name, text);
  dos::Path advice;
  if (advise) dos::ShortPathAdvice(advice);
  TextForTerminal(advice.CStr(), Charset::kUtf8, text, sizeof text);
  if (!advice.Empty()) std::fprintf(stderr, "%s\n", text);
  return 1;
}

void Write(const char* text) { std::fputs(text, stdout); }
void WriteError(const char* line) { std::fprintf(stderr, "%s\n", line); }
void HelpEnd(const char* name) { std::printf("More in man %s.\n", name); }

// The code page and the drive table for the current directory; false,
// having said why, where the program cannot start here.
bool StartDrives(const char* name) {
  std::string cwd, message;
  drives::Map map;
  if (ChooseMap(cwd, map, message) && SetUpDrives(cwd, map, message)) return true;
  std::fprintf(stderr, "%s: %s\n", name, message.c_str());
  return false;
}

// A command-line function: the code page and the drive table, and no
// signal handlers, for nothing is to be put back when a signal ends it (the
// door's lock goes with the program, and a change of two files is finished
// by the next run).
Terminal* StartFunction(const char* name) {
  return StartDrives(name) ? OpenReportTerminal(name, OutputWritten) : nullptr;
}

const HostOutput kOutput = {Write,          WriteError,    OutputWritten, PrintDrives,
                            kHostNotes,     "; 128+n the signal n.\n",     HelpEnd,
                            false,          false,         StartFunction, OpenStandardReport};

// Starts a run: the code page and the drive table for the current
// directory, the signals, and the ncurses terminal when both ends are a
// terminal, else the plain one; null, having said why, where the run cannot
// start.
Terminal* Start(const char* name) {
  if (!StartDrives(name)) return nullptr;
  host_signals::Install();
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return OpenPlainTerminal(name);
  Terminal* terminal = OpenCursesTerminal();
  if (terminal != nullptr) return terminal;
  const char* type = std::getenv("TERM");
  std::fprintf(stderr,
               "%s: this terminal cannot be used (TERM=%s); set TERM to a type terminfo knows, "
               "such as xterm\n",
               name, type != nullptr ? type : "");
  return nullptr;
}

}  // namespace

int RunProgram(int argc, char** argv, const ProgramInfo& info, void (*body)()) {
  // A closed pipe on an output is a failed write, said and given exit code
  // 1, not a silent end by the signal.
  signal(SIGPIPE, SIG_IGN);
  return RunOnHost(argc, argv, info, body, kOutput, Start);
}
