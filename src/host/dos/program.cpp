// Program entry under DOS: dos_main (called by the start-up code) makes the
// arguments of the command tail in the program segment prefix and calls
// main; RunProgram runs through RunOnHost (host/common/command_line.h) under
// the name DOS started the program by, and a run starts once the DOS
// version is known to do: the code page, the handlers, the file services,
// the console.
#include "platform/program.h"
#include "platform/short_string.h"
#include "host/common/command_line.h"
#include "host/dos/dos_host.h"

int main(int argc, char** argv);

namespace {

// The program's name as DOS started it ("TL-UTILS"), from the path that
// follows the environment; the name it was built with in capitals where
// DOS gives none.
ShortString<8> program_name;

void FindProgramName(const char* built_name) {
  // A DOS name has eight characters before the dot: tl-convert is built as
  // TL-CONV.
  if (built_name[3] == 'c') program_name = "TL-CONV";
  else program_name.AssignCut(built_name);
  program_name.UpperCase();
  uint16_t environment = pc::PeekWord(dos_psp_segment, 0x2C);
  if (environment == 0) return;
  uint16_t at = 0;
  while (at < 0x7FFF && (pc::PeekByte(environment, at) != 0 || pc::PeekByte(environment, at + 1) != 0))
    ++at;
  at = static_cast<uint16_t>(at + 2);
  if (pc::PeekWord(environment, at) == 0) return;  // no path follows
  at = static_cast<uint16_t>(at + 2);
  uint16_t start = at;
  for (; pc::PeekByte(environment, at) != 0 && at < start + 128; ++at) {
    uint8_t c = pc::PeekByte(environment, at);
    if (c == '\\' || c == ':' || c == '/') start = static_cast<uint16_t>(at + 1);
  }
  ShortString<8> name;
  for (uint16_t i = start; i < at; ++i) {
    char c = static_cast<char>(pc::PeekByte(environment, i));
    if (c == '.') break;
    name.Append(c);
  }
  if (!name.Empty()) program_name = name;
}

void Print(const char* text) { doshost::Print(1, text); }

void PrintError(const char* line) {
  doshost::Print(2, line);
  doshost::Print(2, "\n");
}

// What --help says of the program under DOS, after its functions, and
// where the rest is.
constexpr char kHostNotes[] =
    "Keys can come from a file (< KEYS.TXT: a return or a line feed ends a line,\n"
    "0 and a scan code is a function key); the last screen goes to > OUT.TXT.\n";

void HelpEnd(const char*) { Print("More in the tools' README.\n"); }

Terminal* Start(const char* name);
Terminal* StartFunction(const char* name);

// The drives are DOS's own: no --drives, and options as DOS programs take
// them, /? among them.
const HostOutput kOutput = {Print,   PrintError, doshost::OutputWritten, nullptr,
                            kHostNotes, ".\n",   HelpEnd,
                            true,    true,       StartFunction,          doshost::OpenReport};

bool AtLeastDos31() {
  pc::Registers r;
  r.ax = 0x3000;
  pc::Interrupt<0x21>(r);
  uint8_t major = pc::Low(r.ax), minor = pc::High(r.ax);
  return major > 3 || (major == 3 && minor >= 10);
}

// Starts a run on DOS 3.1 or later: the code page, the handlers, the file
// services and the console (for a command-line function, the console
// without a screen).
Terminal* StartOn(const char* name, bool report) {
  if (!AtLeastDos31()) {
    doshost::Print(2, name);
    doshost::Print(2, ": this program needs DOS 3.1 or later.\n");
    return nullptr;
  }
  doshost::FollowDosCodePage();
  doshost::InitFiles();
  return doshost::OpenDosTerminal(name, report);
}

Terminal* Start(const char* name) { return StartOn(name, false); }
Terminal* StartFunction(const char* name) { return StartOn(name, true); }

}  // namespace

extern "C" int dos_main() {
  // The command tail: its length at 80h, the text from 81h.
  static char tail[128];
  static char* argv[32];
  uint8_t tail_length = pc::PeekByte(dos_psp_segment, 0x80);
  int length = tail_length < 127 ? tail_length : 127;
  for (int i = 0; i < length; ++i)
    tail[i] = static_cast<char>(pc::PeekByte(dos_psp_segment, static_cast<uint16_t>(0x81 + i)));
  tail[length] = 0;
  // Words between blanks; a word in double quotes holds its blanks ("A B.TL").
  int argc = 0;
  argv[argc++] = program_name.text;
  for (int i = 0; i < length && argc < 31;) {
    while (i < length && (tail[i] == ' ' || tail[i] == '\t' || tail[i] == '\r')) tail[i++] = 0;
    if (i == length) break;
    bool quoted = tail[i] == '"';
    if (quoted) ++i;
    argv[argc++] = tail + i;
    while (i < length && (quoted ? tail[i] != '"' : tail[i] != ' ' && tail[i] != '\t' && tail[i] != '\r')) ++i;
    if (quoted && i < length) tail[i++] = 0;
  }
  argv[argc] = nullptr;
  return main(argc, argv);
}

int RunProgram(int argc, char** argv, const ProgramInfo& info, void (*body)()) {
  FindProgramName(info.name);
  ProgramInfo named = info;
  named.name = program_name.CStr();
  return RunOnHost(argc, argv, named, body, kOutput, Start);
}
