// The command-line functions of the real tl-utils: --check's report as a
// terminal shows it (problems light red, warnings yellow, the locale's
// characters) and as a pipe gets it (plain text), the repairs' exit codes
// and files, and an output that does not take what is written (a full disk,
// a closed pipe), which is a failure with a message for the report, the
// help and the last screen of a run alike.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "door_fixture.h"
#include "door_bytes.h"

namespace {

constexpr int kWait = 5000;

const std::string kControl =
    "SYSOPFIRST Ann\r\nSYSOPLAST Smith\r\nBBSNAME The Board\r\nBBSTYPE RBBS\r\nCOMPORT 2\r\n"
    ";MONO\r\nSTATUS ON\r\nSTATFORE 15\r\nSTATBACK 1\r\nCOLOR1\r\n";

struct Ended {
  int exit_code = -1;  // -1: it did not end in time, or a signal ended it
  std::string out, err;
};

// Where a run's standard output goes.
enum class Output { kFile, kFull, kClosedPipe };

class DoorFunctionsE2e : public DoorFixture {
 protected:
  // A current door, whole: two catalogued files of 10 and 5 words.
  void PutWholeDoor() const {
    Put("TOLVANE.CTL", kControl);
    Put("TOLVANE.CFG", "10\r\n5\r\nY\r\nC:\\DOOR\\CATEGORY\r\n");
    Put("TLCAT.ARJ", "archive");
    std::filesystem::create_directories(door_ + "/CATEGORY");
    Put("CATEGORY/TLCAT.ARJ", "archive");
    Put("CATEGORY/TOLVANE.CAT", Record("ANIMALS") + Record("PLANTS.TL"));
    Put("CATEGORY/ANIMALS", Words(10));
    Put("CATEGORY/PLANTS.TL", Words(5));
    Put("CATEGORY/TOLVANE.SIZ", "15\r\n");
  }
  // The same with a problem (a word total that disagrees) and a warning (a
  // word list with bytes over whole records).
  void PutFaultyDoor() const {
    PutWholeDoor();
    Put("CATEGORY/TOLVANE.SIZ", "12\r\n");
    Put("CATEGORY/PLANTS.TL", Words(5) + "HORSE\r\n");
  }

  // Runs tl-utils in the door with the arguments, the keys on standard input
  // and its output as asked; LANG=C.UTF-8 and "NAME=value" entries of env.
  Ended Run(const std::vector<std::string>& args, Output output = Output::kFile,
            const std::string& keys = "", const std::vector<std::string>& env = {}) const {
    std::string in = root_ + "/keys", out = root_ + "/out", err = root_ + "/err";
    std::ofstream(in, std::ios::binary) << keys;
    int done[2], closed[2];
    if (pipe(done) != 0 || pipe(closed) != 0) return {};
    close(closed[0]);  // a pipe that no one reads any more
    pid_t pid = fork();
    if (pid == 0) {
      close(done[0]);
      int i = open(in.c_str(), O_RDONLY);
      int o = output == Output::kClosedPipe ? closed[1]
              : output == Output::kFull     ? open("/dev/full", O_WRONLY)
                                            : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (i < 0 || o < 0 || e < 0 || dup2(i, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 ||
          chdir(door_.c_str()) != 0)
        _exit(127);
      setenv("TOLVANE_DRIVES", ("C=" + root_).c_str(), 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("LC_ALL");
      unsetenv("NO_COLOR");
      for (const std::string& entry : env) putenv(const_cast<char*>(entry.c_str()));
      std::vector<char*> argv = {const_cast<char*>(TL_UTILS_PATH)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(TL_UTILS_PATH, argv.data());
      _exit(127);
    }
    close(done[1]);
    close(closed[1]);
    pollfd fd = {done[0], POLLIN, 0};
    bool ended = poll(&fd, 1, kWait) > 0;  // the far end closes when the program ends
    close(done[0]);
    if (!ended) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    Ended run;
    run.exit_code = ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream o(out, std::ios::binary), e(err, std::ios::binary);
    run.out = std::string(std::istreambuf_iterator<char>(o), {});
    run.err = std::string(std::istreambuf_iterator<char>(e), {});
    std::filesystem::remove(out);
    return run;
  }
};

// In a pipe or a file the report is plain text: each finding begins with its
// kind, and no escape sequence colours it. A whole door gives 0 and no
// problem; a door with a problem gives 1, warnings alone do not count.
TEST_F(DoorFunctionsE2e, TheCheckInAFileIsPlainText) {
  PutWholeDoor();
  Ended whole = Run({"--check"});
  EXPECT_EQ(whole.exit_code, 0) << whole.out << whole.err;
  EXPECT_EQ(whole.out.find("Problem: "), std::string::npos) << whole.out;
  EXPECT_NE(whole.out.find("\nThe door is whole.\n"), std::string::npos) << whole.out;
  PutFaultyDoor();
  Ended faulty = Run({"--check"});
  EXPECT_EQ(faulty.exit_code, 1);
  EXPECT_EQ(faulty.err, "");
  EXPECT_NE(faulty.out.find("\nProblem: CATEGORY\\TOLVANE.SIZ holds 12, but the catalogued files hold 15"),
            std::string::npos)
      << faulty.out;
  EXPECT_NE(faulty.out.find("\nWarning: CATEGORY\\PLANTS.TL is 517 bytes"), std::string::npos) << faulty.out;
  EXPECT_EQ(faulty.out.find('\x1b'), std::string::npos) << faulty.out;
}

// On a terminal, the findings have their colours as the terminal can show
// them (16 colours, or 8 and bold), and none with NO_COLOR; every line of a
// finding has its colour, the plain lines the terminal's own.
TEST_F(DoorFunctionsE2e, TheCheckOnATerminalIsColoured) {
  PutFaultyDoor();
  struct Pen {
    int fg;
    bool bold;
    bool operator==(const Pen&) const = default;
  };
  struct Case {
    std::vector<std::string> env;
    Pen problem, warning;
  };
  const Case cases[] = {
      {{"TERM=xterm-256color"}, {9, false}, {11, false}},
      {{"TERM=xterm"}, {1, true}, {3, true}},
      {{"TERM=xterm-256color", "NO_COLOR=1"}, {-1, false}, {-1, false}},
  };
  for (const Case& c : cases) {
    PtyScreen screen;
    PtyScreen::Options options = InDoor();
    options.args = {"--check"};
    options.env.insert(options.env.end(), c.env.begin(), c.env.end());
    ASSERT_TRUE(screen.Start(TL_UTILS_PATH, options));
    int status = 0;
    ASSERT_TRUE(screen.WaitExit(kWait, status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::string term = c.env[0] + (c.env.size() > 1 ? " " + c.env[1] : "");
    int problems = 0, warnings = 0;
    Pen kind = {-1, false};
    for (int row = 1; row <= screen.rows(); ++row) {
      std::string text = screen.Row(row);
      if (text.empty()) continue;
      PtyScreen::CellInfo first = screen.Cell(1, row);
      Pen pen = {first.fg, first.bold};
      // A finding's next lines are indented under its first.
      if (text.rfind("Problem: ", 0) == 0) kind = c.problem, ++problems;
      else if (text.rfind("Warning: ", 0) == 0) kind = c.warning, ++warnings;
      else if (text[0] != ' ') kind = {-1, false};
      PtyScreen::CellInfo last = screen.Cell(static_cast<int>(text.size()), row);
      EXPECT_EQ(pen, kind) << term << ", row " << row << ": " << text;
      EXPECT_EQ((Pen{last.fg, last.bold}), kind) << term << ", row " << row << ": " << text;
    }
    EXPECT_EQ(problems, 2) << term << "\n" << screen.Text();  // the total, and the summary
    EXPECT_EQ(warnings, 1) << term << "\n" << screen.Text();
  }
}

// The report's code page 437 characters in the locale's: UTF-8 where the
// locale speaks it, ASCII stand-ins where it does not.
TEST_F(DoorFunctionsE2e, TheCheckSpeaksTheLocalesCharacters) {
  PutWholeDoor();
  Put("CATEGORY/TOLVANE.CAT", Record("ANIMALS") + Record("\x8E" "BC.TL"));
  Ended utf8 = Run({"--check"});
  EXPECT_NE(utf8.out.find("\"\xC3\x84" "BC.TL\""), std::string::npos) << utf8.out;
  Ended ascii = Run({"--check"}, Output::kFile, "", {"LANG=C"});
  EXPECT_NE(ascii.out.find("BC.TL\""), std::string::npos) << ascii.out;
  for (char c : ascii.out) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << ascii.out;
}

// The repairs say what they did and give 0; a name not catalogued changes
// nothing and gives 1; --remove without a name is a wrong command line.
TEST_F(DoorFunctionsE2e, TheRepairsMendTheCatalogue) {
  PutFaultyDoor();
  Ended recount = Run({"--recount"});
  EXPECT_EQ(recount.exit_code, 0) << recount.out << recount.err;
  EXPECT_NE(recount.out.find("the word total was 12, is now 15"), std::string::npos) << recount.out;
  EXPECT_EQ(Get("CATEGORY/TOLVANE.SIZ"), "15\r\n");
  Ended removed = Run({"--remove", "animals"});
  EXPECT_EQ(removed.exit_code, 0) << removed.out << removed.err;
  EXPECT_NE(removed.out.find("ANIMALS is out of C:\\DOOR\\CATEGORY\\TOLVANE.CAT"), std::string::npos)
      << removed.out;
  EXPECT_EQ(Get("CATEGORY/TOLVANE.CAT"), Record("PLANTS.TL"));
  EXPECT_EQ(Get("CATEGORY/TOLVANE.SIZ"), "5\r\n");
  EXPECT_EQ(Get("CATEGORY/ANIMALS"), Words(10)) << "the category file itself stays";
  Ended unknown = Run({"--remove", "NOSUCH.TL"});
  EXPECT_EQ(unknown.exit_code, 1);
  EXPECT_NE(unknown.out.find("Problem: NOSUCH.TL is not in"), std::string::npos) << unknown.out;
  EXPECT_EQ(Get("CATEGORY/TOLVANE.CAT"), Record("PLANTS.TL"));
  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"--remove"}, "--remove needs a NAME"},
      {{"--remove", ""}, "--remove needs a NAME"},
      {{"--check", "more"}, "unexpected argument more after --check"},
  };
  for (const auto& [args, why] : refused) {
    Ended wrong = Run(args);
    EXPECT_EQ(wrong.exit_code, 2) << args[0];
    EXPECT_EQ(wrong.err, "tl-utils: " + why +
                             "\nusage: tl-utils [--check | --recount | --remove NAME] (see tl-utils --help)\n");
  }
}

// Standard output that takes nothing (a full disk, a pipe no one reads) is
// a failure, said on the error output: for the check's report, the help,
// and the last screen of a run from keys alike.
TEST_F(DoorFunctionsE2e, AnOutputThatTakesNothingIsAFailure) {
  PutWholeDoor();
  struct Case {
    std::vector<std::string> args;
    const char* keys;
    const char* said;
  };
  const Case cases[] = {
      {{"--check"}, "", "tl-utils: cannot write to standard output: "},
      {{"--recount"}, "", "tl-utils: cannot write to standard output: "},
      {{"--help"}, "", "tl-utils: cannot write to standard output: "},
      {{}, "x", "tl-utils: cannot write the last screen to standard output: "},
  };
  for (const Case& c : cases) {
    std::string what = c.args.empty() ? "a run from keys" : c.args[0];
    for (Output output : {Output::kFull, Output::kClosedPipe}) {
      Ended run = Run(c.args, output, c.keys);
      const char* reason = output == Output::kFull ? "No space left on device" : "Broken pipe";
      EXPECT_EQ(run.exit_code, 1) << what << ", " << reason << ": " << run.err;
      EXPECT_NE(run.err.find(std::string(c.said) + reason), std::string::npos) << what << ": " << run.err;
    }
  }
  EXPECT_EQ(Get("CATEGORY/TOLVANE.SIZ"), "15\r\n");
}

}  // namespace
