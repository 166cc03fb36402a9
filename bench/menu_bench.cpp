// Benchmark, run by hand: starts tl-utils in a pseudo-terminal and prints the
// bytes the terminal receives for the first menu and for menu passes that
// redraw the same screen, and the time from start to the complete menu.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "pty_screen.h"

namespace {

constexpr int kPasses = 20;
constexpr int kWait = 5000;

bool MenuComplete(const PtyScreen& s) {
  return s.Row(16).find("Exit and Save the Configuration Files") != std::string::npos &&
         s.Row(18).find("\xE2\x94\x98") != std::string::npos;  // bottom-right corner
}

}  // namespace

int main() {
  char pattern[] = "/tmp/tl-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  std::string door = pattern;

  PtyScreen::Options options;
  options.cwd = door;
  options.env = {"TOLVANE_DRIVES=C=" + door};
  PtyScreen screen;
  auto start = std::chrono::steady_clock::now();
  if (!screen.Start(TL_UTILS_PATH, options) || !screen.WaitFor(MenuComplete, kWait)) {
    std::fprintf(stderr, "the menu did not appear\n");
    return 1;
  }
  auto shown = std::chrono::steady_clock::now();
  screen.WaitForQuiet(200, kWait);
  size_t first = screen.bytes_received();

  size_t before = first;
  size_t most = 0, total = 0;
  for (int i = 0; i < kPasses; ++i) {
    screen.Type("1");  // no action: the menu is cleared and drawn again
    screen.WaitForQuiet(100, kWait);
    size_t pass = screen.bytes_received() - before;
    before = screen.bytes_received();
    total += pass;
    if (pass > most) most = pass;
  }
  screen.Type("x");
  int status = 0;
  screen.WaitExit(kWait, status);
  std::filesystem::remove_all(door);

  double ms = std::chrono::duration<double, std::milli>(shown - start).count();
  std::printf("first menu:            %zu bytes\n", first);
  std::printf("unchanged redraw pass: %.1f bytes on average, %zu at most (%d passes)\n",
              static_cast<double>(total) / kPasses, most, kPasses);
  std::printf("start to complete menu: %.1f ms\n", ms);
  return 0;
}
