// Benchmark, run by hand: tl-convert against a shell doing the same move.
// A first-release door (the catalogue, the word total and 60 category files)
// is converted by turns by tl-convert with its screen followed in a
// pseudo-terminal, by tl-convert with no terminal, by the shell script
//   mkdir CATEGORY && cp ... CATEGORY/ && rm ... && printf ... > TOLVANE.CFG
// and by the same script with the copies put on the disk (sync) before the
// originals are erased, as tl-convert does. Before each run the door is put
// back as it was (the files renamed back out of CATEGORY) and the disk is
// synced, so that every run starts alike. Prints the medians of the time
// taken and of the processor time used (which a disk shared with other work
// sways less), tl-convert's ratios to both scripts, and what the screen
// costs, for category files of 512 KiB and of 3,342,234 bytes (32,767 words
// of 102 bytes, the most a word total counts).
//
//   convert_bench [rounds [tl-convert]]   (5 rounds, the tl-convert built beside it)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pty_screen.h"

namespace {

namespace fs = std::filesystem;
constexpr int kCategories = 60;
const char kOldSettings[] = "10\r\n5\r\nY\r\n";
const char kNewSettings[] = "10\r\n5\r\nY\r\nC:\\DOOR\\CATEGORY\r\n";
#define ORIGINALS "TOLVANE.CAT TOLVANE.SIZ CATEGORY.0??"
#define NEW_SETTINGS "printf '10\\r\\n5\\r\\nY\\r\\nC:\\\\DOOR\\\\CATEGORY\\r\\n' > TOLVANE.CFG"
const char kShellMove[] =
    "mkdir CATEGORY && cp " ORIGINALS " CATEGORY/ && rm " ORIGINALS " && " NEW_SETTINGS;
// The copies and the new settings on the disk before the originals go.
const char kSyncedShellMove[] =
    "mkdir CATEGORY && cp " ORIGINALS " CATEGORY/ && sync CATEGORY/* CATEGORY && " NEW_SETTINGS
    " && sync TOLVANE.CFG && rm " ORIGINALS " && sync .";

std::string CategoryName(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "CATEGORY.%03d", n);
  return name;
}

void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Category files of words of 102 bytes (100 letters and CR LF), different
// in each file, cut to the size asked.
void MakeDoor(const std::string& door, size_t file_bytes) {
  fs::remove_all(door);
  fs::create_directories(door);
  Put(door + "/TOLVANE.CFG", kOldSettings);
  std::string catalogue, words;
  for (int n = 1; n <= kCategories; ++n) catalogue += '\x0C' + CategoryName(n);
  Put(door + "/TOLVANE.CAT", catalogue);
  Put(door + "/TOLVANE.SIZ", std::to_string(kCategories * (file_bytes / 102)) + "\r\n");
  for (int n = 1; n <= kCategories; ++n) {
    words.clear();
    for (size_t i = 0; words.size() < file_bytes; ++i) {
      std::string word(100, static_cast<char>('A' + (i * 7 + n) % 26));
      word[i % 100] = static_cast<char>('A' + n % 26);
      words += word + "\r\n";
    }
    words.resize(file_bytes);
    Put(door + "/" + CategoryName(n), words);
  }
}

std::string Get(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A run counts when the door ends as a conversion leaves it: every file in
// CATEGORY at its size, nothing else beside TOLVANE.CFG, which names it.
bool Converted(const std::string& door, size_t file_bytes) {
  if (Get(door + "/TOLVANE.CFG") != kNewSettings) return false;
  if (std::distance(fs::directory_iterator(door), fs::directory_iterator()) != 2) return false;
  std::error_code error;
  for (int n = 1; n <= kCategories; ++n)
    if (fs::file_size(door + "/CATEGORY/" + CategoryName(n), error) != file_bytes) return false;
  return fs::exists(door + "/CATEGORY/TOLVANE.CAT") && fs::exists(door + "/CATEGORY/TOLVANE.SIZ");
}

// Back to the first-release layout, on the disk.
void Restore(const std::string& door) {
  for (const auto& entry : fs::directory_iterator(door + "/CATEGORY"))
    fs::rename(entry.path(), door + "/" + entry.path().filename().string());
  fs::remove(door + "/CATEGORY");
  Put(door + "/TOLVANE.CFG", kOldSettings);
  sync();
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// tl-convert in an 80x25 pseudo-terminal, which follows its screen.
double InTerminal(const std::string& program, const std::string& root) {
  PtyScreen::Options options;
  options.cwd = root + "/DOOR";
  options.env = {"TOLVANE_DRIVES=C=" + root};
  PtyScreen screen;
  auto start = std::chrono::steady_clock::now();
  int status = 0;
  if (!screen.Start(program, options) || !screen.WaitExit(600000, status)) return -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Seconds(start) : -1;
}

// A program in the door with no terminal: output to /dev/null.
double Detached(const std::string& root, const char* program, const char* script) {
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    if (chdir((root + "/DOOR").c_str()) != 0) _exit(127);
    setenv("TOLVANE_DRIVES", ("C=" + root).c_str(), 1);
    if (!freopen("/dev/null", "r", stdin) || !freopen("/dev/null", "w", stdout)) _exit(127);
    if (script != nullptr)
      execl("/bin/sh", "sh", "-c", script, nullptr);
    else
      execl(program, program, nullptr);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Seconds(start) : -1;
}

// Processor time, user and system, of the child processes that ended so far.
double ChildrenCpu() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  size_t n = times.size();
  return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

enum Runner { kScreen, kNoTerminal, kShell, kSyncedShell, kRunners };
const char* const kRunnerNames[kRunners] = {
    "tl-convert, screen in a terminal", "tl-convert, no terminal",
    "shell: mkdir, cp, rm, printf", "shell, copies synced before rm"};

// One door size: the runners take turns, each round starting with the next.
bool Measure(const std::string& program, const std::string& root, size_t file_bytes, int rounds) {
  std::string door = root + "/DOOR";
  MakeDoor(door, file_bytes);
  sync();
  std::vector<double> times[kRunners], cpu[kRunners];
  for (int round = 0; round < rounds; ++round) {
    for (int k = 0; k < kRunners; ++k) {
      int runner = (round + k) % kRunners;
      double cpu_before = ChildrenCpu();
      double t = runner == kScreen       ? InTerminal(program, root)
                 : runner == kNoTerminal ? Detached(root, program.c_str(), nullptr)
                 : runner == kShell      ? Detached(root, nullptr, kShellMove)
                                         : Detached(root, nullptr, kSyncedShellMove);
      if (t < 0 || !Converted(door, file_bytes)) {
        std::fprintf(stderr, "%s did not convert the door in %s\n", kRunnerNames[runner],
                     door.c_str());
        return false;
      }
      times[runner].push_back(t);
      cpu[runner].push_back(ChildrenCpu() - cpu_before);
      Restore(door);
    }
  }
  std::printf("%d category files of %zu bytes, median of %d runs each:\n", kCategories, file_bytes,
              rounds);
  std::printf("  %-34s %8s %8s\n", "", "time", "CPU");
  for (int runner = 0; runner < kRunners; ++runner)
    std::printf("  %-34s %6.3f s %6.3f s\n", kRunnerNames[runner], Median(times[runner]),
                Median(cpu[runner]));
  auto ratio = [&](const char* what, Runner a, Runner b) {
    std::printf("  ratio %-28s %6.2f   %6.2f\n", what, Median(times[a]) / Median(times[b]),
                Median(cpu[a]) / Median(cpu[b]));
  };
  ratio("tl-convert (screen) / shell", kScreen, kShell);
  ratio("tl-convert / synced shell", kScreen, kSyncedShell);
  ratio("screen / no terminal", kScreen, kNoTerminal);
  std::fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  std::string program = argc > 2 ? argv[2] : TL_CONVERT_PATH;
  if (rounds < 1) {
    std::fprintf(stderr, "usage: convert_bench [rounds [tl-convert]]\n");
    return 2;
  }
  char pattern[] = "/tmp/tl-convert-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  std::string root = pattern;
  bool ok = Measure(program, root, 512 * 1024, rounds) && Measure(program, root, 3342234, rounds);
  fs::remove_all(root);
  return ok ? 0 : 1;
}
