// Program entry on Windows, through RunOnHost (host/common/command_line.h):
// what this host answers on the command line (its outputs, --drives, its
// part of --help), and the start of a run: the code page (TOLVANE_CODEPAGE
// or the system's OEM code page, see code_page_places.h) and the drive
// table (Windows' own drive letters, or TOLVANE_DRIVES), the console
// control handler and a terminal (the Win32 console, or plain when the
// output goes to a file or a pipe); or for a command-line function the code
// page, the drive table and a terminal without a screen.
#include "host/win32/windows_api.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos.h"
#include "platform/dos_host.h"
#include "platform/program.h"
#include "host/common/code_page_setting.h"
#include "host/common/command_line.h"
#include "host/common/door_path.h"
#include "host/common/drive_map.h"
#include "host/common/message.h"
#include "host/common/screen_text.h"
#include "host/win32/code_page_places.h"
#include "host/win32/dos_paths.h"
#include "host/win32/host_text.h"
#include "host/win32/terminals.h"

namespace {

// What --help says of this host, after the program's functions: --drives,
// how DOS drives are mapped, the code page and the options' other spelling.
constexpr char kHostNotes[] =
    "  --drives       shows the drive map and the current directory's DOS path\n"
    "DOS drives are Windows' own, and each folder of the door's path must have a\n"
    "DOS name. For a door under DOSBox, map the drives as its mount commands do:\n"
    "  set TOLVANE_DRIVES=C=C:\\BBS;D=D:\\DOORS     (for mount c c:\\bbs ...)\n"
    "Nordic board: set TOLVANE_CODEPAGE=865. Options also take a slash: /?\n";

// A line for the error output: through the console's own characters when
// it is the console, whatever its code page, else in UTF-8.
void PrintError(const std::string& utf8) {
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  std::fflush(stderr);
  if (!IsConsole(error)) {
    WriteAll(error, utf8 + "\r\n");
    return;
  }
  std::wstring wide = host_text::FromUtf8(utf8) + L"\r\n";
  DWORD written;
  WriteConsoleW(error, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

// Standard output took all that was written to it; a full or closed output
// is said on the error output and gives 1.
int OutputWritten(const char* name) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  PrintError(std::string(name) + ": cannot write to standard output");
  return 1;
}

std::string Environment(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value != nullptr ? host_text::ToUtf8(value) : std::string();
}

// The current directory in UTF-8; false with a message when it cannot be read.
bool CurrentDirectory(std::string& path, std::string& message) {
  DWORD size = GetCurrentDirectoryW(0, nullptr);
  std::wstring buffer(size, L'\0');
  DWORD n = size > 0 ? GetCurrentDirectoryW(size, buffer.data()) : 0;
  if (n == 0 || n >= size) {
    // The system's words come in the code page's bytes; this message is UTF-8.
    std::string words = host_text::SystemMessage(GetLastError());
    message = "cannot read the current directory: " + host_text::ToUtf8(host_text::FromCodePage(words.c_str()));
    return false;
  }
  buffer.resize(n);
  path = host_text::ToUtf8(buffer);
  return true;
}

// The drive map of TOLVANE_DRIVES, or Windows' own drive letters, set up
// for the current directory; false with a message.
bool SetUpDrives(std::string& cwd, std::string& message) {
  Message said;
  if (!CurrentDirectory(cwd, message)) return false;
  std::string variable = Environment(L"TOLVANE_DRIVES");
  std::string described = variable.empty() ? "Drive map: Windows' own drive letters\n"
                                           : "Drive map: TOLVANE_DRIVES=" + variable + "\n";
  dos::SetDriveMapDescription(described.c_str());
  if (drives::StartFromVariable(variable.c_str(), cwd.c_str(), dos::kFolderRules, said)) return true;
  message = said.Text();
  return false;
}

// --drives: the map in use and the current directory as DOS sees it. 1 when
// the map is wrong or the current directory lies on no drive, for the tools
// would refuse to start here.
int PrintDrives(const char* name) {
  std::string cwd, message;
  if (!code_page_places::ChooseForProcess(message)) {
    PrintError(std::string(name) + ": " + message);
    return 1;
  }
  std::string drives = Environment(L"TOLVANE_DRIVES");
  if (drives.empty())
    std::printf("Drives: Windows' own drive letters (TOLVANE_DRIVES is not set)\n");
  else
    std::printf("Drives: TOLVANE_DRIVES=%s\n", drives.c_str());
  char code_page[kMessageTextSize];
  code_page_setting::DescribeInUtf8(code_page, sizeof code_page);
  std::fputs(code_page, stdout);
  bool mapped = SetUpDrives(cwd, message);
  char dos_cwd[dos::Path::kMax * 3 + 1] = "on no DOS drive";
  dos::Path path;
  if (mapped && dos::GetCurrentDirectory(path) == dos::kOk)
    TextForTerminal(path.CStr(), Charset::kUtf8, dos_cwd, sizeof dos_cwd);
  // The folder's own name may hold characters the console's code page lacks.
  std::printf("Current directory: %s (", dos_cwd);
  std::fflush(stdout);
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  std::wstring folder = host_text::FromUtf8(cwd);
  DWORD moved;
  if (IsConsole(out))
    WriteConsoleW(out, folder.c_str(), static_cast<DWORD>(folder.size()), &moved, nullptr);
  else
    WriteAll(out, cwd);
  std::printf(")\n");
  int written = OutputWritten(name);
  if (!mapped) {
    PrintError(std::string(name) + ": " + message);
    return 1;
  }
  ShortString<255> reason;
  bool advise = false;
  if (CurrentPathStorable(reason, advise)) return written;
  PrintError(std::string(name) + ": " + host_text::ToUtf8(host_text::FromCodePage(reason.CStr())) + ".");
  dos::Path advice;
  if (advise) dos::ShortPathAdvice(advice);
  if (!advice.Empty()) PrintError(host_text::ToUtf8(host_text::FromCodePage(advice.CStr())));
  return 1;
}

void Write(const char* text) { std::fputs(text, stdout); }
void WriteError(const char* line) { PrintError(line); }
void HelpEnd(const char* name) { std::printf("More in %s.txt.\n", name); }

// The code page and the drive table for the current directory; false,
// having said why, where the program cannot start here.
bool StartDrives(const char* name) {
  std::string cwd, message;
  // The code page first: it names the folders.
  if (code_page_places::ChooseForProcess(message) && SetUpDrives(cwd, message)) return true;
  PrintError(std::string(name) + ": " + message);
  return false;
}

// A command-line function: the code page and the drive table, and
// Windows' own answer to Ctrl-C, which ends it (the door's lock goes with
// the program, and a change of two files is finished by the next run).
Terminal* StartFunction(const char* name) {
  return StartDrives(name) ? OpenReportTerminal(name, OutputWritten, WriteError) : nullptr;
}

const HostOutput kOutput = {Write,          WriteError,    OutputWritten, PrintDrives,
                            kHostNotes,     ".\n",         HelpEnd,
                            true,           false,         StartFunction, OpenStandardReport};

// Starts a run: the code page and the drive table for the current
// directory, the control handler for Ctrl-C and Ctrl-Break, and the console terminal when both ends
// are the console, else the plain one; null, having said why, where the run
// cannot start.
Terminal* Start(const char* name) {
  if (!StartDrives(name)) return nullptr;
  console_break::Install();
  Terminal* console = nullptr;
  if (IsConsole(GetStdHandle(STD_INPUT_HANDLE)) && IsConsole(GetStdHandle(STD_OUTPUT_HANDLE)))
    console = OpenConsoleTerminal();
  return console != nullptr ? console : OpenPlainTerminal(name);
}

}  // namespace

int RunProgram(int argc, char** argv, const ProgramInfo& info, void (*body)()) {
  return RunOnHost(argc, argv, info, body, kOutput, Start);
}
