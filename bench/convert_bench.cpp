// Benchmark, run by hand: what showing the copies' progress costs tl-convert.
// The same first-release door (eight category files of 32 MB) is converted
// with the screen followed in a pseudo-terminal and with no terminal at all,
// which shows nothing until the end; prints both times, their ratio, and the
// bytes the terminal received while the copies ran.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "pty_screen.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFiles = 8;
constexpr size_t kFileBytes = 32u << 20;
constexpr int kRounds = 3;

void MakeDoor(const std::string& door) {
  fs::remove_all(door);
  fs::create_directories(door);
  std::ofstream(door + "/TOLVANE.CFG", std::ios::binary) << "10\r\n5\r\nY\r\n";
  std::string block(1 << 20, 'w');
  for (int n = 1; n <= kFiles; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "/CATEGORY.%03d", n);
    std::ofstream out(door + name, std::ios::binary);
    for (size_t done = 0; done < kFileBytes; done += block.size()) out << block;
  }
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// tl-convert in a pseudo-terminal; the time, and the bytes it sent.
double InTerminal(const std::string& root, size_t& bytes) {
  PtyScreen::Options options;
  options.cwd = root + "/DOOR";
  options.env = {"TOLVANE_DRIVES=C=" + root};
  PtyScreen screen;
  auto start = std::chrono::steady_clock::now();
  int status = 0;
  if (!screen.Start(TL_CONVERT_PATH, options) || !screen.WaitExit(600000, status)) return -1;
  bytes = screen.bytes_received();
  return Seconds(start);
}

// tl-convert with no terminal: nothing is shown while it works.
double WithoutTerminal(const std::string& root) {
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    if (chdir((root + "/DOOR").c_str()) != 0) _exit(127);
    setenv("TOLVANE_DRIVES", ("C=" + root).c_str(), 1);
    if (!freopen("/dev/null", "r", stdin) || !freopen("/dev/null", "w", stdout)) _exit(127);
    execl(TL_CONVERT_PATH, TL_CONVERT_PATH, nullptr);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Seconds(start) : -1;
}

}  // namespace

int main() {
  char pattern[] = "/tmp/tl-convert-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  std::string root = pattern;
  double shown = 1e9, hidden = 1e9;
  size_t bytes = 0;
  for (int round = 0; round < kRounds; ++round) {
    MakeDoor(root + "/DOOR");
    double t = InTerminal(root, bytes);
    MakeDoor(root + "/DOOR");
    double u = WithoutTerminal(root);
    if (t < 0 || u < 0) {
      std::fprintf(stderr, "a conversion failed\n");
      return 1;
    }
    if (t < shown) shown = t;
    if (u < hidden) hidden = u;
  }
  fs::remove_all(root);
  std::printf("converting %d files of %zu MB (best of %d):\n", kFiles, kFileBytes >> 20, kRounds);
  std::printf("  screen followed in a terminal: %.3f s, %zu bytes to the terminal\n", shown, bytes);
  std::printf("  no terminal, nothing shown:    %.3f s\n", hidden);
  std::printf("  ratio: %.3f\n", shown / hidden);
  return 0;
}
