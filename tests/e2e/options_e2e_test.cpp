// The command-line options of both real programs: --help and -h say the
// same, and --drives shows the drive map in use, where each drive came from,
// the code page and where it came from, and the current directory's DOS
// path; a bad line of a drives file, or a code page the tools do not take,
// stops either program, named with where it was set.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr int kWait = 5000;
const char* const kPrograms[] = {TL_UTILS_PATH, TL_CONVERT_PATH};

struct Ended {
  int exit_code = -1;
  std::string out, err;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class OptionsE2e : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tl-options-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = fs::canonical(pattern).string();
    door_ = root_ + "/DOOR";
    drives_ = root_ + "/config/tolvane/drives";
    code_page_ = root_ + "/config/tolvane/codepage";
    fs::create_directories(door_);
    fs::create_directories(root_ + "/config/tolvane");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs the program in the door with input from /dev/null, the drives file
  // below root_/config and no TOLVANE_DRIVES unless env sets it; "NAME=value"
  // entries of env are set in the program's environment.
  Ended Start(const char* program, const std::vector<std::string>& args,
            const std::vector<std::string>& env = {}) const {
    std::string out = root_ + "/out", err = root_ + "/err";
    int done[2];
    if (pipe(done) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
      close(done[0]);
      int in = open("/dev/null", O_RDONLY);
      int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 ||
          chdir(door_.c_str()) != 0)
        _exit(127);
      unsetenv("TOLVANE_DRIVES");
      setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
      setenv("HOME", root_.c_str(), 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("LC_ALL");
      for (const std::string& entry : env) putenv(const_cast<char*>(entry.c_str()));
      std::vector<char*> argv = {const_cast<char*>(program)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(program, argv.data());
      _exit(127);
    }
    close(done[1]);
    // The pipe's far end closes when the program ends.
    pollfd fd = {done[0], POLLIN, 0};
    bool ended = poll(&fd, 1, kWait) > 0;
    close(done[0]);
    if (!ended) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    Ended run;
    run.exit_code = ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Slurp(out);
    run.err = Slurp(err);
    return run;
  }
  void WriteDrives(const std::string& contents) const {
    std::ofstream(drives_, std::ios::binary) << contents;
  }
  void WriteCodePage(const std::string& contents) const {
    std::ofstream(code_page_, std::ios::binary) << contents;
  }
  // --drives' line when no code page is set.
  std::string DefaultCodePage() const {
    return "Code page: 437 (the default, as none is set in TOLVANE_CODEPAGE, " + code_page_ +
           " or /etc/tolvane/codepage)\n";
  }

  std::string root_, door_, drives_, code_page_;
};

TEST_F(OptionsE2e, HelpAndHSayTheSameInEightyColumns) {
  for (const char* program : kPrograms) {
    std::string name = fs::path(program).filename().string();
    Ended help = Start(program, {"--help"});
    Ended h = Start(program, {"-h"});
    EXPECT_EQ(help.exit_code, 0) << name;
    EXPECT_EQ(h.exit_code, 0) << name;
    EXPECT_EQ(h.out, help.out) << name;
    EXPECT_EQ(help.err, "") << name;
    EXPECT_EQ(help.out.rfind("Usage: " + name + "\n", 0), 0u) << help.out;
    for (const char* part : {name == "tl-utils" ? "  X  leave" : "  5. erases the originals",
                             "TOLVANE.CFG", "TOLVANE_DRIVES='C=", "--drives", "Exit codes: 0 ",
                             "More in man "}) {
      EXPECT_NE(help.out.find(part), std::string::npos) << name << " lacks " << part;
    }
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
  }
}

// Each drive is shown with the line it came from; the variable wins over
// the file, and the current directory is shown as the door sees it.
TEST_F(OptionsE2e, DrivesShowsTheMapAndTheCurrentDirectory) {
  WriteDrives("# the BBS\nD=" + root_ + "\n");
  for (const char* program : kPrograms) {
    Ended from_file = Start(program, {"--drives"});
    EXPECT_EQ(from_file.exit_code, 0) << from_file.err;
    EXPECT_EQ(from_file.out, "Drive map: " + drives_ + "\n" + "  D: " + root_ + "  (" + drives_ +
                                 ", line 2)\n" + DefaultCodePage() + "Current directory: D:\\DOOR (" +
                                 door_ + ")\n");
    Ended from_variable = Start(program, {"--drives"}, {"TOLVANE_DRIVES=C=" + root_ + "/"});
    EXPECT_EQ(from_variable.exit_code, 0) << from_variable.err;
    EXPECT_EQ(from_variable.out, "Drive map: TOLVANE_DRIVES\n  C: " + root_ + "/  (TOLVANE_DRIVES)\n" +
                                     DefaultCodePage() + "Current directory: C:\\DOOR (" + door_ + ")\n");
  }
}

// A bad line stops both the options and a start, before any screen, and is
// named with its file and line.
TEST_F(OptionsE2e, ABadLineOfTheDrivesFileStopsAStart) {
  WriteDrives("D=" + root_ + "\nE:/srv\n");
  std::string message = drives_ + ", line 2: \"E:/srv\" maps no drive; write one drive a line as "
                                  "C=/host/dir (# begins a comment)\n";
  for (const char* program : kPrograms) {
    std::string name = fs::path(program).filename().string();
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--drives"},
                                                 std::vector<std::string>{}}) {
      Ended run = Start(program, args);
      EXPECT_EQ(run.exit_code, 1) << name;
      EXPECT_EQ(run.out, "") << name;
      EXPECT_EQ(run.err, name + ": " + message);
    }
  }
}

// The code page in force and where it came from: the user's file, the
// variable over it.
TEST_F(OptionsE2e, DrivesSaysTheCodePageAndWhereItCameFrom) {
  WriteDrives("C=" + root_ + "\n");
  WriteCodePage("# Nordic board\n865\n");
  for (const char* program : kPrograms) {
    Ended from_file = Start(program, {"--drives"});
    EXPECT_EQ(from_file.exit_code, 0) << from_file.err;
    EXPECT_NE(from_file.out.find("\nCode page: 865 (" + code_page_ + ")\nCurrent directory: "),
              std::string::npos)
        << from_file.out;
    Ended from_variable = Start(program, {"--drives"}, {"TOLVANE_CODEPAGE=437"});
    EXPECT_NE(from_variable.out.find("\nCode page: 437 (TOLVANE_CODEPAGE)\n"), std::string::npos)
        << from_variable.out;
  }
}

// A code page the tools do not take stops the options and a start, before
// any screen, named with where it was set.
TEST_F(OptionsE2e, ACodePageTheToolsDoNotTakeStopsAStart) {
  WriteCodePage("850\n");
  struct Case {
    std::vector<std::string> env;
    std::string message;
  };
  const Case cases[] = {
      {{}, code_page_ + ", line 1: \"850\" is not a code page the tools take; write 437 or 865 alone "
                        "on a line (# begins a comment)\n"},
      {{"TOLVANE_CODEPAGE=cp865"},
       "TOLVANE_CODEPAGE: \"cp865\" is not a code page the tools take; set it to 437 or 865\n"},
  };
  for (const char* program : kPrograms) {
    std::string name = fs::path(program).filename().string();
    for (const Case& c : cases) {
      for (const std::vector<std::string>& args : {std::vector<std::string>{"--drives"},
                                                   std::vector<std::string>{}}) {
        Ended run = Start(program, args, c.env);
        EXPECT_EQ(run.exit_code, 1) << name;
        EXPECT_EQ(run.out, "") << name;
        EXPECT_EQ(run.err, name + ": " + c.message);
      }
    }
  }
}

}  // namespace
