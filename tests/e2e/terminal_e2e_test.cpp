// The terminal side of TL-UTILS in a pseudo-terminal and in pipes: glyphs
// and colours for each kind of terminal, what a redraw costs, sizes, signals,
// and what stays on the shell's screen when the program ends.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pty_screen.h"

namespace {

// Runs tl-utils under a pseudo-terminal (PtyScreen) and under plain pipes, and checks screen
// cells, colours, bytes sent, bells, exit codes and the terminal modes left behind. SetUp gives
// each test a fresh temporary door directory, which TearDown removes. StartMenu starts the program
// there and waits for the menu before any key is typed. ExitCode folds a timeout, a killing signal
// and a normal exit into one integer, so a case table can list all three. RunPiped and
// RunWithOutput replace the terminal with pipes, a full device or a closed descriptor, and collect
// the outputs and the exit status.
constexpr int kWait = 5000;

class TerminalE2e : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tl-terminal-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // mkdtemp has already created the directory and filled in the X's, so pattern now holds its
    // path; it is kept as given, not made canonical.
    door_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(door_); }

  // Starts TL-UTILS in the door directory and waits for its menu.
  void StartMenu(PtyScreen& screen, std::vector<std::string> env = {}) {
    PtyScreen::Options options;
    options.cwd = door_;
    options.env = std::move(env);
    ASSERT_TRUE(screen.Start(TL_UTILS_PATH, options));
    // Cell (80, 18) is the frame's bottom-right corner, "┘", so a non-blank cell there means the
    // whole menu frame has been drawn.
    ASSERT_TRUE(screen.WaitFor([](const PtyScreen& s) { return s.Cell(80, 18).text != " "; }, kWait))
        << screen.Text();
  }

  std::string door_;
};

// Returns -1000 when the program has not ended in time, minus the signal number when a signal
// killed it (SIGSEGV gives -11), and otherwise the exit status.
int ExitCode(PtyScreen& screen) {
  int status = 0;
  if (!screen.WaitExit(kWait, status)) return -1000;
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return WEXITSTATUS(status);
}

// What the program wrote after leaving the alternate screen.
std::string AfterAlternateScreen(const std::string& raw) {
  // ESC [ ? 1049 l leaves the alternate screen; the last such sequence is taken, and "" is
  // returned if the program never left it.
  size_t leave = raw.rfind("\x1b[?1049l");
  return leave == std::string::npos ? "" : raw.substr(leave);
}

TEST_F(TerminalE2e, ColourTerminalShowsPcGlyphsAndColours) {
  struct Case {
    std::string term;
    int frame_fg;  // the light blue frame
    bool frame_bold;
  };
  // With 256 colours light blue is colour 12. Plain xterm has only 8 colours, so the same frame is
  // expected as blue (4) made bright with bold.
  for (const Case& c : {Case{"xterm-256color", 12, false}, Case{"xterm", 4, true}}) {
    SCOPED_TRACE(c.term);
    PtyScreen screen;
    StartMenu(screen, {"TERM=" + c.term});
    EXPECT_EQ(screen.Cell(1, 1).text, "┌");
    EXPECT_EQ(screen.Cell(80, 18).text, "┘");
    EXPECT_EQ(screen.Cell(1, 1).fg, c.frame_fg);
    EXPECT_EQ(screen.Cell(1, 1).bold, c.frame_bold);
    EXPECT_EQ(screen.Cell(1, 1).bg, 0);
    EXPECT_EQ(screen.Cell(7, 6).fg, 6);  // cyan text
    EXPECT_FALSE(screen.Cell(7, 6).bold);
    EXPECT_FALSE(screen.CursorVisible());
  }
}

TEST_F(TerminalE2e, MonochromeAndAsciiTerminals) {
  struct Case {
    std::vector<std::string> env;
    bool ascii;
    bool colour;
  };
  for (const Case& c : {Case{{"NO_COLOR=1"}, false, false}, Case{{"TERM=vt100"}, false, false},
                        Case{{"LANG=C"}, true, true}}) {
    // Each case has exactly one environment entry, so c.env[0] names the case.
    SCOPED_TRACE(c.env[0]);
    PtyScreen screen;
    StartMenu(screen, c.env);
    EXPECT_EQ(screen.Cell(1, 1).text, c.ascii ? "+" : "┌");
    EXPECT_EQ(screen.Row(3).rfind(c.ascii ? "| Tolvane v1.1 C" : "│ Tolvane v1.1 C", 0), 0u);
    // -1 is the terminal's default colour: NO_COLOR and vt100 send none. LANG=C only turns the
    // glyphs into ASCII and keeps the colours.
    EXPECT_EQ(screen.Cell(1, 1).fg, c.colour ? 12 : -1);
    if (!c.colour) {
      EXPECT_TRUE(screen.Cell(4, 6).bold);  // white: bright
      EXPECT_FALSE(screen.Cell(7, 6).bold);  // cyan
    }
  }
}

TEST_F(TerminalE2e, ATerminalThatCannotPlaceTextIsRefused) {
  for (const char* term : {"dumb", "no-such-terminal"}) {
    PtyScreen screen;
    PtyScreen::Options options;
    options.cwd = door_;
    options.env = {std::string("TERM=") + term};
    ASSERT_TRUE(screen.Start(TL_UTILS_PATH, options));
    EXPECT_EQ(ExitCode(screen), 1) << term;
    EXPECT_NE(screen.raw_output().find("this terminal cannot be used (TERM=" + std::string(term) + ")"),
              std::string::npos)
        << screen.raw_output();
  }
}

TEST_F(TerminalE2e, OnlyWhatChangedIsSent) {
  PtyScreen screen;
  StartMenu(screen);
  // Counting starts only after 100 ms without output, so the first full paint is not mixed into
  // the steps below.
  ASSERT_TRUE(screen.WaitForQuiet(100, kWait));
  size_t full = screen.bytes_received();
  EXPECT_GT(full, 1500u);
  struct Step {
    const char* keys;
    size_t at_most;
  };
  // Not a menu key: the same menu again. R: one question more. N: back.
  for (Step step : {Step{"q", 8}, Step{"r", 80}, Step{"n", 80}}) {
    size_t before = screen.bytes_received();
    screen.Type(step.keys);
    screen.WaitForQuiet(100, kWait);
    // The budgets, 8 bytes for a repeated menu and 80 for one more question, would be exceeded by
    // any repaint of the frame, which took over 1500 bytes.
    EXPECT_LE(screen.bytes_received() - before, step.at_most) << step.keys;
  }
  // Row 20 lies just below the 18-row frame and its message line; after "n" nothing may be left
  // there.
  EXPECT_EQ(screen.Row(20), "");
  screen.Type("x");
  EXPECT_EQ(ExitCode(screen), 0);
}

TEST_F(TerminalE2e, TheTwoToneAlertRingsTheBellOnce) {
  PtyScreen screen;
  StartMenu(screen);
  screen.Type("a");  // refused without configuration files, with the alert
  // The first bell is awaited, then the cleared row 19 that ends the alert; only then is the count
  // checked for exactly one.
  ASSERT_TRUE(screen.WaitFor([](const PtyScreen& s) { return s.bells() > 0; }, kWait));
  ASSERT_TRUE(screen.WaitFor([](const PtyScreen& s) { return s.Row(19).empty(); }, kWait));
  EXPECT_EQ(screen.bells(), 1);
  screen.Type("x");
  EXPECT_EQ(ExitCode(screen), 0);
}

TEST_F(TerminalE2e, TheLastScreenStaysOnTheShellAndModesComeBack) {
  PtyScreen screen;
  StartMenu(screen);
  screen.Type("x");
  ASSERT_EQ(ExitCode(screen), 0);
  // Only what follows the last exit from the alternate screen stays on the shell's screen after
  // the program ends.
  std::string after = AfterAlternateScreen(screen.raw_output());
  EXPECT_NE(after.find("■"), std::string::npos);
  EXPECT_NE(after.find("TL-UTILS Completed."), std::string::npos);
  EXPECT_EQ(screen.Row(1), "■ TL-UTILS Completed.");
  // Column 1 is the white "■" (15) and column 3 begins the light red text (12); the cursor is left
  // on row 3, below the line and one blank row.
  EXPECT_EQ(screen.Cell(1, 1).fg, 15);
  EXPECT_EQ(screen.Cell(3, 1).fg, 12);
  EXPECT_EQ(screen.CursorRow(), 3);
  EXPECT_TRUE(screen.CursorVisible());
  // The slave's modes must again be canonical, with echo and signal keys, whichever way the
  // program ended.
  termios modes;
  ASSERT_TRUE(screen.SlaveModes(modes));
  EXPECT_TRUE(modes.c_lflag & ICANON);
  EXPECT_TRUE(modes.c_lflag & ECHO);
  EXPECT_TRUE(modes.c_lflag & ISIG);
}

TEST_F(TerminalE2e, BreakAndSignalsEndTheProgram) {
  struct Case {
    const char* what;
    int signal;  // 0: Ctrl-C typed
    int exit_code;  // negative: killed by that signal
  };
  // Ctrl-C and SIGINT both give 255. SIGTERM and SIGHUP give 128 plus the signal, 143 and 129.
  // SIGSEGV kills the program, so ExitCode yields -11.
  for (const Case& c : {Case{"Ctrl-C", 0, 255}, Case{"SIGINT", SIGINT, 255},
                        Case{"SIGTERM", SIGTERM, 128 + SIGTERM}, Case{"SIGHUP", SIGHUP, 128 + SIGHUP},
                        Case{"SIGSEGV", SIGSEGV, -SIGSEGV}}) {
    SCOPED_TRACE(c.what);
    PtyScreen screen;
    StartMenu(screen);
    if (c.signal == 0)
      screen.Type("\x03");
    else
      screen.Kill(c.signal);
    EXPECT_EQ(ExitCode(screen), c.exit_code);
    termios modes;
    ASSERT_TRUE(screen.SlaveModes(modes));
    EXPECT_TRUE(modes.c_lflag & ECHO);
    // Only the two break cases (255) must print "^C" on the shell's screen; echo must come back in
    // every case, even after SIGSEGV.
    if (c.exit_code == 255) {
      EXPECT_NE(AfterAlternateScreen(screen.raw_output()).find("^C"), std::string::npos);
    }
  }
}

TEST_F(TerminalE2e, ADroppedConnectionEndsTheProgram) {
  PtyScreen screen;
  StartMenu(screen);
  screen.HangUp();
  EXPECT_EQ(ExitCode(screen), 128 + SIGHUP);
}

TEST_F(TerminalE2e, ATooSmallTerminalAsksForMoreRoomAndRepaints) {
  PtyScreen screen;
  StartMenu(screen);
  screen.Resize(70, 20);
  EXPECT_TRUE(screen.WaitForText(1, 1, "Please make the terminal at least 80x25 (it is now 70x20),", kWait))
      << screen.Text();
  // The second row may come a moment after the first.
  EXPECT_TRUE(screen.WaitForText(1, 2, "or press Ctrl-C to leave without saving.", kWait))
      << screen.Text();
  // Keys typed while the size request is shown are dropped, so this "x" must not end the program
  // once it is repainted.
  screen.Type("x");  // typed blind: dropped
  screen.Resize(100, 30);
  ASSERT_TRUE(screen.WaitForText(3, 16, "[X]", kWait)) << screen.Text();
  EXPECT_EQ(screen.Cell(1, 1).text, "┌");
  // Title and 35 blanks make 79 columns, and the closing "│" sits in column 80, so in a 100x30
  // terminal the screen stays 80 columns wide at the top left.
  EXPECT_EQ(screen.Row(3), "│ Tolvane v1.1 Configuration/Utility Program" + std::string(35, ' ') + "│");
  screen.Type("x");
  EXPECT_EQ(ExitCode(screen), 0);
}

TEST_F(TerminalE2e, CtrlCLeavesATooSmallTerminalAtOnce) {
  for (const char* how : {"typed", "SIGINT"}) {
    SCOPED_TRACE(how);
    PtyScreen screen;
    StartMenu(screen);
    screen.Resize(30, 20);  // the request is wrapped between words
    ASSERT_TRUE(screen.WaitForText(1, 4, "without saving.", kWait)) << screen.Text();
    // These four lines add up to exactly 100 characters (28 + 31 + 25 + 16), and none is wider
    // than 30 columns.
    EXPECT_EQ(screen.Text().substr(0, 100),
              "Please make the terminal at\nleast 80x25 (it is now 30x20),\n"
              "or press Ctrl-C to leave\nwithout saving.\n");
    // The first letter tells "typed" from "SIGINT".
    if (how[0] == 't')
      screen.Type("\x03");
    else
      screen.Kill(SIGINT);
    EXPECT_EQ(ExitCode(screen), 255);
    EXPECT_NE(AfterAlternateScreen(screen.raw_output()).find("^C"), std::string::npos);
    termios modes;
    ASSERT_TRUE(screen.SlaveModes(modes));
    EXPECT_TRUE(modes.c_lflag & ECHO);
  }
}

// Characters typed in the terminal's own character set: what code page 437
// cannot hold is refused with the alert, bytes that are no character of the
// locale are dropped at once, and Ctrl-C after them still leaves.
TEST_F(TerminalE2e, TypedCharactersInAnyLocale) {
  {
    PtyScreen screen;
    // With the door folder mapped to D: the current directory is D:\, which the setup accepts, so
    // the name question is reached.
    StartMenu(screen, {"TOLVANE_DRIVES=D=" + door_});  // a DOS path the setup takes
    screen.Type("c");
    ASSERT_TRUE(screen.WaitForText(20, 7, "Enter Sysop's First Name:", kWait)) << screen.Text();
    screen.Type("\xC3\x98" "de");  // "Øde"
    // The first character is refused with one bell, so "de" starts at column 46, the field's first
    // column.
    ASSERT_TRUE(screen.WaitForText(46, 7, "de", kWait)) << screen.Text();
    EXPECT_EQ(screen.bells(), 1);
    // A lead byte with no continuation is followed by Ctrl-C; the broken byte must not swallow the
    // break.
    screen.Type("\xC3\x03");  // a broken character, then Ctrl-C
    EXPECT_EQ(ExitCode(screen), 255);
  }
  PtyScreen screen;
  StartMenu(screen, {"LANG=C"});
  // In the C locale these bytes are no characters, so they are dropped and the Ctrl-C behind them
  // still ends the program with 255.
  screen.Type("\xC3\x98\x03");
  EXPECT_EQ(ExitCode(screen), 255);
}

// A failure to erase a read-only player file: the message in light red
// below the menu, once on the terminal, and exit code 1.
TEST_F(TerminalE2e, AFailureIsShownBelowTheScreen) {
  std::string file = door_ + "/TLSCORE.DAT";
  // close returns 0 only if open succeeded. The file is made read-only, so the reset's erase of it
  // fails.
  ASSERT_EQ(close(open(file.c_str(), O_CREAT | O_WRONLY, 0444)), 0);
  PtyScreen screen;
  StartMenu(screen);
  screen.Type("ry");
  EXPECT_EQ(ExitCode(screen), 1);
  std::string after = AfterAlternateScreen(screen.raw_output());
  size_t at = after.find("Cannot erase C:\\");
  ASSERT_NE(at, std::string::npos) << after;
  // The message must appear once after the alternate screen; a second "Cannot erase" would mean it
  // was printed twice.
  EXPECT_EQ(after.find("Cannot erase", at + 1), std::string::npos) << "shown once";
  EXPECT_NE(after.find("TLSCORE.DAT: access denied."), std::string::npos) << after;
  int row = 1;
  while (row <= 25 && screen.Row(row).rfind("Cannot erase", 0) != 0) ++row;
  ASSERT_LE(row, 25) << screen.Text();
  // The failure is expected two rows below the reset's confirmation prompt, in light red (9).
  EXPECT_NE(screen.Row(row - 2).find("Are you sure [y/N]"), std::string::npos) << screen.Text();
  EXPECT_EQ(screen.Cell(1, row).fg, 9);
}

// TL-UTILS with pipes for its standard streams.
struct Piped {
  int exit_code = -1;
  std::string out, err;
};

// Returns a default Piped, exit code -1 and empty outputs, if any pipe cannot be made or the input
// cannot be written whole.
Piped RunPiped(const std::string& dir, const std::vector<std::string>& args, const std::string& input) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // The child closes every pipe end after dup2, so the parent's closes alone decide when each
    // stream reaches end of file.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    std::vector<char*> argv = {const_cast<char*>(TL_UTILS_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(TL_UTILS_PATH, argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) return {};
  // Closing the write end gives the program end of input once it has read everything.
  close(in[1]);
  Piped result;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  // Reads both outputs until both reach end of file, or until poll finds nothing for kWait ms or
  // fails.
  for (int open = 2; open > 0 && poll(fds, 2, kWait) > 0;) {
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        // A read of 0 or an error retires that stream: its fd is set to -1 so poll skips it, and
        // the count of open streams drops.
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Anything other than a normal exit is reported as -1.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST_F(TerminalE2e, WithoutATerminalKeysComeFromInputAndTheScreenIsPrinted) {
  // Keys come from standard input. "x" leaves at once, so only the final line and a blank line are
  // printed.
  Piped done = RunPiped(door_, {}, "x");
  EXPECT_EQ(done.exit_code, 0);
  EXPECT_EQ(done.out, "■ TL-UTILS Completed.\n\n");
  EXPECT_EQ(done.err, "");

  // "q" is no menu key, and the input then ends, so the program prints its screen and stops with 1
  // and "end of input".
  Piped ended = RunPiped(door_, {}, "q\r\n");
  EXPECT_EQ(ended.exit_code, 1);
  EXPECT_NE(ended.out.find("│ Tolvane v1.1 Configuration/Utility Program"), std::string::npos);
  EXPECT_EQ(ended.err, "tl-utils: end of input\n");
}

TEST_F(TerminalE2e, WithoutATerminalAFailureIsPrintedOnBothOutputs) {
  std::string file = door_ + "/TOLVANE.USR";
  ASSERT_EQ(close(open(file.c_str(), O_CREAT | O_WRONLY, 0444)), 0);
  Piped failed = RunPiped(door_, {}, "ry");
  EXPECT_EQ(failed.exit_code, 1);
  ASSERT_EQ(failed.err.rfind("Cannot erase C:\\", 0), 0u) << failed.err;
  EXPECT_NE(failed.err.find("TOLVANE.USR: access denied.\n"), std::string::npos) << failed.err;
  std::string message = failed.err.substr(0, failed.err.size() - 1);
  // The message without its newline must follow the prompt and a blank line in the printed screen;
  // only its first 40 characters are compared.
  EXPECT_NE(failed.out.find("Are you sure [y/N]\n\n" + message.substr(0, 40)), std::string::npos)
      << failed.out;
}

TEST_F(TerminalE2e, CommandLine) {
  const std::string kUsage = "usage: tl-utils [--check | --recount | --remove NAME] (see tl-utils --help)\n";
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string out_start, err;
  };
  for (const Case& c : {Case{{"--help"}, 0, "Usage: tl-utils\n", ""},
                        Case{{"--version"}, 0, "tl-utils 1.1\n", ""},
                        Case{{"-x"}, 2, "", "tl-utils: unknown option -x\n" + kUsage},
                        Case{{"--help", "more"}, 2, "", "tl-utils: unexpected argument more after --help\n" + kUsage}}) {
    Piped run = RunPiped(door_, c.args, "");
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args[0];
    // Only the start of standard output is compared, and all of standard error; usage mistakes
    // give 2.
    EXPECT_EQ(run.out.substr(0, c.out_start.size()), c.out_start) << c.args[0];
    EXPECT_EQ(run.err, c.err) << c.args[0];
  }
}

// Exit status and error output of TL-UTILS with its standard output on
// /dev/full, or closed when out is null.
Piped RunWithOutput(const std::string& arg, const char* out) {
  int err[2];
  if (pipe(err) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(err[1], 2);
    close(err[0]);
    close(err[1]);
    // With fd 1 closed, open returns the lowest free descriptor, which is 1 as long as fd 0 is
    // open; any other result ends the child with 127.
    close(1);
    // When out is null nothing is opened, so the program runs with standard output closed.
    if (out != nullptr && open(out, O_WRONLY) != 1) _exit(127);
    execl(TL_UTILS_PATH, TL_UTILS_PATH, arg.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(err[1]);
  Piped result;
  char buffer[512];
  // Reading stops at end of file, once the child has ended and closed its copy of the pipe, since
  // the parent closed its own write end.
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) result.err.append(buffer, n);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST_F(TerminalE2e, HelpAndVersionOnAnOutputThatTakesNothingFail) {
  for (const char* arg : {"--help", "--version"}) {
    for (const char* out : {"/dev/full", static_cast<const char*>(nullptr)}) {
      Piped run = RunWithOutput(arg, out);
      EXPECT_EQ(run.exit_code, 1) << arg << (out ? out : " closed");
      // Writing to /dev/full fails, and so does writing to a closed descriptor; either way --help
      // and --version must report it and exit with 1.
      EXPECT_EQ(run.err.rfind("tl-utils: cannot write to standard output: ", 0), 0u) << run.err;
    }
  }
}

}  // namespace
