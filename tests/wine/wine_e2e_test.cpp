// The Windows programs under wine against the Linux ones, on the same keys
// in a pseudo-terminal (wine draws the Win32 console on it): tl-convert.exe
// converts a first-release door, and tl-utils.exe takes a full setup and two
// catalogue additions; each leaves its door byte for byte as the Linux build
// leaves its own. The Windows side is found through the environment:
//   TL_WINE           the wine loader (wine or wine64)
//   TL_UTILS_EXE      tl-utils.exe
//   TL_CONVERT_EXE    tl-convert.exe
//   TL_CHECK_DOORS    tests/dos/make-check-doors, the doors the check runs in
// and wine's own WINEPREFIX and WINEDEBUG; DISPLAY is left out. The door
// check's report and a failed write to standard output are compared too.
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
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pty_screen.h"

namespace {

namespace fs = std::filesystem;
constexpr int kWait = 10000;
constexpr int kFirstScreen = 60000;  // wine starts its services on a cold prefix first

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// One side of the comparison: a drive folder with the door in DOOR, and the
// tools of one build.
struct Side {
  bool windows;
  std::string root;

  std::string Door() const { return root + "/DOOR"; }
  void Put(const std::string& name, const std::string& bytes) const {
    fs::create_directories(fs::path(Door() + "/" + name).parent_path());
    std::ofstream(Door() + "/" + name, std::ios::binary) << bytes;
  }
  // Starts a tool in the door, seen as C:\DOOR on both sides, with the
  // entries of env in its environment too.
  bool Start(PtyScreen& screen, const std::string& linux_path, const char* exe_variable,
             const std::vector<std::string>& env = {}) const {
    PtyScreen::Options options;
    options.cwd = Door();
    if (!windows) {
      options.env = {"TOLVANE_DRIVES=C=" + root};
      options.env.insert(options.env.end(), env.begin(), env.end());
      return screen.Start(linux_path, options);
    }
    std::string drive = "Z:" + root;
    for (char& c : drive)
      if (c == '/') c = '\\';
    options.env = {"TOLVANE_DRIVES=C=" + drive, "DISPLAY", "WAYLAND_DISPLAY"};
    options.env.insert(options.env.end(), env.begin(), env.end());
    options.args = {Environment(exe_variable)};
    return screen.Start(Environment("TL_WINE"), options);
  }
  // The drive map that makes root C:, as TOLVANE_DRIVES sets it.
  std::string DriveMap() const {
    if (!windows) return "TOLVANE_DRIVES=C=" + root;
    std::string drive = "TOLVANE_DRIVES=C=Z:" + root;
    for (char& c : drive)
      if (c == '/') c = '\\';
    return drive;
  }
  // Runs a tool of this build in the folder with the arguments, standard
  // input from the file and standard output to out (a file); its exit code
  // (-1 when it did not end in time) and its error output.
  std::pair<int, std::string> Run(const std::string& folder, const char* linux_path, const char* exe_variable,
                                  std::vector<std::string> args, const std::string& in,
                                  const std::string& out) const {
    std::string err = root + "/err.txt";
    std::vector<std::string> command;
    if (windows) command = {Environment("TL_WINE"), Environment(exe_variable)};
    else command = {linux_path};
    command.insert(command.end(), args.begin(), args.end());
    int done[2];
    if (pipe(done) != 0) return {-1, ""};
    pid_t pid = fork();
    if (pid == 0) {
      close(done[0]);
      int i = open(in.c_str(), O_RDONLY), o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (i < 0 || o < 0 || e < 0 || dup2(i, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 ||
          chdir(folder.c_str()) != 0)
        _exit(127);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      setenv("LANG", "C.UTF-8", 1);
      std::string map = DriveMap();
      putenv(map.data());
      std::vector<char*> argv;
      for (std::string& word : command) argv.push_back(word.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(done[1]);
    pollfd fd = {done[0], POLLIN, 0};
    bool ended = poll(&fd, 1, kFirstScreen) > 0;  // the far end closes when the tool ends
    close(done[0]);
    if (!ended) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream e(err, std::ios::binary);
    return {ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            std::string(std::istreambuf_iterator<char>(e), {})};
  }
  // Every file and folder below the drive, by path, with its bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      std::string name = fs::relative(entry.path(), root).string();
      if (name == "err.txt") continue;
      if (entry.is_directory()) {
        files[name] = "<folder>";
        continue;
      }
      std::ifstream in(entry.path(), std::ios::binary);
      files[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }
};

// A category file: one 102-byte record per word, the word padded with blanks.
std::string Category(std::initializer_list<const char*> words) {
  std::string bytes;
  for (const char* word : words) {
    std::string record = word;
    record.resize(102, ' ');
    bytes += record;
  }
  return bytes;
}

int ExitCode(PtyScreen& screen) {
  int status = 0;
  if (!screen.WaitExit(kWait, status) || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class WineE2e : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"TL_WINE", "TL_UTILS_EXE", "TL_CONVERT_EXE"})
      if (Environment(name).empty()) GTEST_SKIP() << name << " is not set";
    char pattern[] = "/tmp/tl-wine-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    top_ = pattern;
    linux_ = {false, top_ + "/linux"};
    windows_ = {true, top_ + "/windows"};
    for (const Side* side : {&linux_, &windows_}) fs::create_directories(side->Door());
  }
  void TearDown() override {
    if (!top_.empty()) fs::remove_all(top_);
  }

  // Both doors hold the same files, byte for byte.
  void ExpectSameFiles() {
    auto expected = linux_.Files(), found = windows_.Files();
    EXPECT_FALSE(expected.empty());
    for (const auto& [name, bytes] : expected) {
      auto it = found.find(name);
      if (it == found.end()) {
        ADD_FAILURE() << name << " is missing on the Windows side";
        continue;
      }
      EXPECT_TRUE(it->second == bytes) << name << " differs: " << it->second.size() << " bytes against "
                                       << bytes.size();
    }
    for (const auto& [name, bytes] : found)
      EXPECT_TRUE(expected.count(name) != 0) << name << " is only on the Windows side";
  }

  std::string top_;
  Side linux_, windows_;
};

TEST_F(WineE2e, ConvertLeavesTheDoorAsOnLinux) {
  for (const Side* side : {&linux_, &windows_}) {
    side->Put("TOLVANE.CFG", "10\r\n5\r\nY\r\n");
    side->Put("CATEGORY.001", Category({"BADGER", "OTTER"}));
    side->Put("CATEGORY.002", Category({"OSLO"}));
    side->Put("CATEGORY.005", Category({"GLOMMA", "LAGEN", "TANA"}));
    side->Put("TOLVANE.CAT", "\x0C" "CATEGORY.001\x0C" "CATEGORY.002\x0C" "CATEGORY.005");
    side->Put("TOLVANE.SIZ", "6\r\n");
    PtyScreen screen;
    ASSERT_TRUE(side->Start(screen, TL_CONVERT_PATH, "TL_CONVERT_EXE"));
    ASSERT_TRUE(screen.WaitForTextAnywhere("Copying Categories --->   5", kFirstScreen)) << screen.Text();
    EXPECT_EQ(ExitCode(screen), 0) << (side->windows ? "Windows: " : "Linux: ") << screen.Text();
  }
  ExpectSameFiles();
}

// Types a line and waits until the next prompt has come.
void Answer(PtyScreen& screen, const std::string& line, int col, int row, const std::string& next) {
  screen.Type(line + "\r");
  ASSERT_TRUE(screen.WaitForText(col, row, next, kWait)) << screen.Text();
}

void WaitForMenu(PtyScreen& screen, int timeout_ms) {
  ASSERT_TRUE(screen.WaitForText(7, 16, "Exit and Save", timeout_ms)) << screen.Text();
}

// C with every answer, then X; the next run adds two category files.
TEST_F(WineE2e, SetupAndTwoAdditionsFromKeysAsOnLinux) {
  for (const Side* side : {&linux_, &windows_}) {
    SCOPED_TRACE(side->windows ? "Windows" : "Linux");
    side->Put("TLCAT.ARJ", "Stand-in for the category archive.\r\n");
    {
      PtyScreen screen;
      ASSERT_TRUE(side->Start(screen, TL_UTILS_PATH, "TL_UTILS_EXE"));
      WaitForMenu(screen, kFirstScreen);
      screen.Type("c");
      ASSERT_TRUE(screen.WaitForText(20, 7, "Enter Sysop's First Name:", kWait)) << screen.Text();
      Answer(screen, "Ann", 20, 9, "Enter Sysop's Last Name :");
      Answer(screen, "Smith", 20, 11, "Enter BBS Name           :");
      Answer(screen, "The \xC3\x84gir BBS", 20, 13, "Enter ComPort            :");  // "Ä" in UTF-8
      Answer(screen, "COM2", 20, 15, "Do you run in Mononchrome? (Y/N)");
      Answer(screen, "n", 15, 18, "Enter BBS Type:");
      Answer(screen, "9", 15, 7, "Words allowed per day?   :");
      Answer(screen, "15", 15, 9, "Point Loss for being hung:");
      Answer(screen, "-2", 15, 11, "Show unguessed word if player loses? (Y/N):");
      screen.Type("y\r");
      WaitForMenu(screen, kWait);
      screen.Type("x");
      ASSERT_EQ(ExitCode(screen), 0) << screen.Text();
    }
    side->Put("CATEGORY/ANIMALS.TL", Category({"BADGER", "OTTER", "HERON", "LYNX"}));
    side->Put("CATEGORY/CITIES.TL", Category({"OSLO", "BERGEN"}));
    PtyScreen screen;
    ASSERT_TRUE(side->Start(screen, TL_UTILS_PATH, "TL_UTILS_EXE"));
    WaitForMenu(screen, kFirstScreen);
    screen.Type("a");
    ASSERT_TRUE(screen.WaitForText(3, 8, "Total In Database: 0", kWait)) << screen.Text();
    screen.Type("animals.tl\r");
    ASSERT_TRUE(screen.WaitForText(3, 8, "Total In Database: 4", kWait)) << screen.Text();
    screen.Type("CITIES.TL\r");
    ASSERT_TRUE(screen.WaitForText(3, 8, "Total In Database: 6", kWait)) << screen.Text();
    screen.Type("\r");
    WaitForMenu(screen, kWait);
    screen.Type("x");
    ASSERT_EQ(ExitCode(screen), 0) << screen.Text();
  }
  ExpectSameFiles();
}

// A Nordic board: with TOLVANE_CODEPAGE=865 the names typed in UTF-8 are
// the code page's bytes on both sides, and ¢, which 865 lacks, is refused.
TEST_F(WineE2e, ANordicSetupAsOnLinux) {
  for (const Side* side : {&linux_, &windows_}) {
    SCOPED_TRACE(side->windows ? "Windows" : "Linux");
    PtyScreen screen;
    ASSERT_TRUE(side->Start(screen, TL_UTILS_PATH, "TL_UTILS_EXE", {"TOLVANE_CODEPAGE=865"}));
    WaitForMenu(screen, kFirstScreen);
    screen.Type("c");
    ASSERT_TRUE(screen.WaitForText(20, 7, "Enter Sysop's First Name:", kWait)) << screen.Text();
    Answer(screen, "Bj\xC3\xB8rn\xC2\xA2", 20, 9, "Enter Sysop's Last Name :");  // "Bjørn¢"
    EXPECT_EQ(screen.Row(7), "                   Enter Sysop's First Name: Bj\xC3\xB8rn");
    Answer(screen, "\xC3\x98" "deg\xC3\xA5rd", 20, 11, "Enter BBS Name           :");  // "Ødegård"
    Answer(screen, "S\xC3\xB8rlandet BBS", 20, 13, "Enter ComPort            :");
    Answer(screen, "COM2", 20, 15, "Do you run in Mononchrome? (Y/N)");
    Answer(screen, "n", 15, 18, "Enter BBS Type:");
    Answer(screen, "9", 15, 7, "Words allowed per day?   :");
    Answer(screen, "15", 15, 9, "Point Loss for being hung:");
    Answer(screen, "-2", 15, 11, "Show unguessed word if player loses? (Y/N):");
    screen.Type("y\r");
    WaitForMenu(screen, kWait);
    screen.Type("x");
    ASSERT_EQ(ExitCode(screen), 0) << screen.Text();
  }
  ExpectSameFiles();
  const std::string names = "SYSOPFIRST Bj\x9Brn\r\nSYSOPLAST \x9D" "deg\x86rd\r\nBBSNAME S\x9Brlandet BBS\r\n";
  EXPECT_EQ(windows_.Files()["DOOR/TOLVANE.CTL"].substr(0, names.size()), names);
}

// The lines of a report, without carriage returns.
std::vector<std::string> Findings(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  // The drive map and the code page come from each host's own places: their
  // lines and the indented lines that go on from them are left out.
  bool host_place = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("Drive map: ", 0) == 0 || line.rfind("Code page: ", 0) == 0) {
      host_place = true;
      continue;
    }
    if (host_place && line.rfind("  ", 0) == 0) continue;
    host_place = false;
    lines.push_back(line);
  }
  return lines;
}

// tl-utils --check on each door of a table with one fault planted each
// (and a healthy door of each layout) gives the same findings and exit
// code under wine as on Linux, and changes nothing.
TEST_F(WineE2e, TheDoorCheckFindsWhatLinuxFinds) {
  std::string script = Environment("TL_CHECK_DOORS");
  if (script.empty()) GTEST_SKIP() << "TL_CHECK_DOORS is not set";
  std::string doors;
  for (const Side* side : {&linux_, &windows_}) {
    FILE* made = popen((script + " '" + side->root + "'").c_str(), "r");
    ASSERT_NE(made, nullptr);
    doors.clear();
    for (int c; (c = fgetc(made)) != EOF;) doors += static_cast<char>(c);
    ASSERT_EQ(pclose(made), 0);
  }
  auto before = windows_.Files();
  std::istringstream names(doors);
  int count = 0;
  for (std::string door; std::getline(names, door); ++count) {
    auto linux_run = linux_.Run(linux_.root + "/" + door, TL_UTILS_PATH, "TL_UTILS_EXE", {"--check"},
                                "/dev/null", linux_.root + "/" + door + ".out");
    auto windows_run = windows_.Run(windows_.root + "/" + door, TL_UTILS_PATH, "TL_UTILS_EXE", {"/CHECK"},
                                    "/dev/null", windows_.root + "/" + door + ".out");
    EXPECT_EQ(windows_run.first, linux_run.first) << door << ": " << windows_run.second;
    std::vector<std::string> expected = Findings(linux_.root + "/" + door + ".out");
    EXPECT_GE(expected.size(), 5u) << door;
    EXPECT_EQ(Findings(windows_.root + "/" + door + ".out"), expected) << door;
    fs::remove(windows_.root + "/" + door + ".out");
  }
  EXPECT_GE(count, 8);
  EXPECT_TRUE(windows_.Files() == before) << "the check changed a door";
}

// A standard output that takes nothing (a full disk) is a failure: the
// help, the check's report and the last screen of a run from keys each end
// with exit code 1 and say so on the error output, as on Linux.
TEST_F(WineE2e, AnOutputThatTakesNothingIsAFailure) {
  windows_.Put("TOLVANE.CFG", "10\r\n5\r\nY\r\n");
  std::ofstream(windows_.root + "/keys.txt", std::ios::binary) << "x";
  struct Case {
    std::vector<std::string> args;
    const char* said;
  };
  const Case cases[] = {
      {{"--help"}, "cannot write to standard output"},
      {{"/CHECK"}, "cannot write to standard output"},
      {{}, "cannot write the last screen to standard output"},
  };
  for (const Case& c : cases) {
    auto run = windows_.Run(windows_.Door(), TL_UTILS_PATH, "TL_UTILS_EXE", c.args, windows_.root + "/keys.txt",
                            "/dev/full");
    std::string what = c.args.empty() ? "a run from keys" : c.args[0];
    EXPECT_EQ(run.first, 1) << what << ": " << run.second;
    EXPECT_NE(run.second.find(c.said), std::string::npos) << what << ": " << run.second;
  }
}

// In the console the check's findings have their colours: a problem light
// red, a warning yellow, each line of them; the rest the console's own.
TEST_F(WineE2e, TheCheckInTheConsoleIsColoured) {
  std::string script = Environment("TL_CHECK_DOORS");
  if (script.empty()) GTEST_SKIP() << "TL_CHECK_DOORS is not set";
  ASSERT_EQ(std::system((script + " '" + windows_.root + "' >/dev/null").c_str()), 0);
  std::string door = windows_.root + "/TOTAL";
  std::ofstream(door + "/CATEGORY/PLANTS.TL", std::ios::app | std::ios::binary) << "HORSE\r\n";
  PtyScreen screen;
  PtyScreen::Options options;
  options.cwd = door;
  options.env = {windows_.DriveMap(), "DISPLAY", "WAYLAND_DISPLAY"};
  options.args = {Environment("TL_UTILS_EXE"), "/CHECK"};
  ASSERT_TRUE(screen.Start(Environment("TL_WINE"), options));
  ASSERT_TRUE(screen.WaitForTextAnywhere("the door is not whole", kFirstScreen)) << screen.Text();
  EXPECT_EQ(ExitCode(screen), 1);
  int problems = 0, warnings = 0, colour = -1;
  for (int row = 1; row <= screen.rows(); ++row) {
    std::string text = screen.Row(row);
    if (text.empty()) continue;
    if (text.rfind("Problem: ", 0) == 0) colour = 9, ++problems;
    else if (text.rfind("Warning: ", 0) == 0) colour = 11, ++warnings;
    else if (text[0] != ' ') colour = -1;
    int shown = screen.Cell(1, row).fg;
    if (colour < 0) EXPECT_TRUE(shown == -1 || shown == 7) << "row " << row << ": " << text;
    else EXPECT_EQ(shown, colour) << "row " << row << ": " << text;
  }
  EXPECT_EQ(problems, 2) << screen.Text();
  EXPECT_EQ(warnings, 1) << screen.Text();
}

}  // namespace
