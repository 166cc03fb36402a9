// The command-line options of both real programs: --help and -h say the
// same on one screen, and --drives shows the drive map in use, where each
// drive came from, the code page and where it came from, and the current
// directory's DOS path, and refuses a path the tools could not store; a bad
// line of a drives file, or a code page the tools do not take, stops either
// program, named with where it was set.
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

  // Runs the program in the door (or in cwd) with input from /dev/null, the
  // drives file below root_/config and no TOLVANE_DRIVES unless env sets it;
  // "NAME=value" entries of env are set in the program's environment.
  Ended Start(const char* program, const std::vector<std::string>& args,
            const std::vector<std::string>& env = {}, const std::string& cwd = "") const {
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
          chdir((cwd.empty() ? door_ : cwd).c_str()) != 0)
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

// --help fits an 80x25 screen with the shell's prompt: at most 22 lines of
// at most 79 columns, the rest left to the manual page.
TEST_F(OptionsE2e, HelpAndHSayTheSameOnOneScreen) {
  for (const char* program : kPrograms) {
    std::string name = fs::path(program).filename().string();
    Ended help = Start(program, {"--help"});
    Ended h = Start(program, {"-h"});
    EXPECT_EQ(help.exit_code, 0) << name;
    EXPECT_EQ(h.exit_code, 0) << name;
    EXPECT_EQ(h.out, help.out) << name;
    EXPECT_EQ(help.err, "") << name;
    EXPECT_EQ(help.out.rfind("Usage: " + name + "\n", 0), 0u) << help.out;
    bool utils = name == "tl-utils";
    for (const char* part : {utils ? "  X  leave" : "  4. erases the originals",
                             utils ? "  --remove NAME  takes NAME out of TOLVANE.CAT" : "TOLVANE.CFG",
                             "TOLVANE_DRIVES='C=", "  --drives  ", "Ctrl-C; 128+n the signal n.\n",
                             "\nMore in man "}) {
      EXPECT_NE(help.out.find(part), std::string::npos) << name << " lacks " << part;
    }
    std::istringstream lines(help.out);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) EXPECT_LE(line.size(), 79u) << line;
    EXPECT_LE(count, 22) << help.out;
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

// --drives gives 1 where the tools would refuse to store the current
// directory's path, naming the component: one that is no DOS name (with the
// way to give the door a short path), or one with a namesake in another
// case.
TEST_F(OptionsE2e, DrivesRefusesAPathTheToolsCannotStore) {
  fs::create_directories(root_ + "/My Door");
  fs::create_directories(root_ + "/Door");  // beside DOOR
  struct Case {
    std::string folder, dos_path, said, or_said;  // the namesakes in the order the folder lists them
  };
  const Case cases[] = {
      {root_ + "/My Door", "C:\\MY DOOR",
       "\"MY DOOR\" in the current directory's DOS path is no DOS name (at most 8 letters, digits or "
       "marks such as _ and -, a dot and 3 more; no blanks): the door could not open its category directory, and the setup "
       "refuses to store it.\nMap a drive to the door's folder for a short DOS path, as in "
       "TOLVANE_DRIVES='D=" + root_ + "/My Door' (see --help).\n",
       ""},
      {root_ + "/Door", "C:\\DOOR",
       "the current directory's DOS path cannot be stored: DOOR and Door both answer to that name, and "
       "DOS cannot tell them apart; rename one.\n",
       "the current directory's DOS path cannot be stored: Door and DOOR both answer to that name, and "
       "DOS cannot tell them apart; rename one.\n"},
  };
  for (const char* program : kPrograms) {
    std::string name = fs::path(program).filename().string();
    for (const Case& c : cases) {
      Ended run = Start(program, {"--drives"}, {"TOLVANE_DRIVES=C=" + root_}, c.folder);
      EXPECT_EQ(run.exit_code, 1) << name << " in " << c.folder;
      EXPECT_NE(run.out.find("Current directory: " + c.dos_path + " ("), std::string::npos) << run.out;
      if (c.or_said.empty() || run.err != name + ": " + c.or_said) {
        EXPECT_EQ(run.err, name + ": " + c.said);
      }
    }
  }
}

// A bad line stops both the options and a start, before any screen, and is
// named with its file and line: one that maps no drive, and a NUL byte,
// which would otherwise end the file there without a word.
TEST_F(OptionsE2e, ABadLineOfTheDrivesFileStopsAStart) {
  struct Case {
    std::string file, message;
  };
  const Case cases[] = {
      {"D=" + root_ + "\nE:/srv\n",
       drives_ + ", line 2: \"E:/srv\" maps no drive; write one drive a line as C=/host/dir (a line that "
                 "begins with # is a comment)\n"},
      {"# drives\nD=" + root_ + "\n" + std::string(1, '\0') + "\nC=/\n",
       drives_ + ", line 3: a NUL byte, which is no text; write one drive a line as C=/host/dir (a line "
                 "that begins with # is a comment)\n"},
  };
  for (const Case& c : cases) {
    WriteDrives(c.file);
    for (const char* program : kPrograms) {
      std::string name = fs::path(program).filename().string();
      for (const std::vector<std::string>& args : {std::vector<std::string>{"--drives"},
                                                   std::vector<std::string>{}}) {
        Ended run = Start(program, args);
        EXPECT_EQ(run.exit_code, 1) << name;
        EXPECT_EQ(run.out, "") << name;
        EXPECT_EQ(run.err, name + ": " + c.message);
      }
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
                        "on a line (a line that begins with # is a comment)\n"},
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
