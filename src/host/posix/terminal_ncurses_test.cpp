// The ncurses terminal on a pseudo-terminal of its own, in a child process:
// looking for Ctrl-C without waiting reads what was typed, and keeps the
// other keys for later; a signal that asks the program to end is reported,
// never acted on by the terminal itself.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/posix/terminals.h"

namespace {

constexpr int kWaitMs = 5000;

// Waits until fd can be read, reading away meanwhile what the child draws,
// so that it never blocks on a full terminal.
bool AwaitDraining(int fd, int master) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {master, POLLIN, 0}};
  while (poll(fds, 2, kWaitMs) > 0) {
    if (fds[0].revents != 0) return true;
    char drain[4096];
    if (read(master, drain, sizeof drain) <= 0) fds[1].fd = -1;
  }
  return false;
}

// Runs the terminal in a child on a new pseudo-terminal: once it is up, the
// typed bytes go in and the signal (0 for none) comes; the child gives
// LookForBreak's answer, then as many keys from NextKey as keys_after asks
// for, then the exit code WhyEnd gives.
std::vector<int> TypeThenLook(const std::string& typed, int signal, int keys_after) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return {-100};
  int results[2], ready[2];
  if (pipe(results) != 0 || pipe(ready) != 0) return {-101};
  pid_t child = fork();
  if (child == 0) {
    int slave = open(ptsname(master), O_RDWR);
    dup2(slave, 0);
    dup2(slave, 1);
    setenv("TERM", "xterm", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    host_signals::Install();
    Terminal* terminal = OpenCursesTerminal();
    if (terminal == nullptr) _exit(2);
    if (signal != 0) raise(signal);
    char byte = 1;
    if (write(ready[1], &byte, 1) != 1) _exit(3);
    pollfd input = {0, POLLIN, 0};
    if (!typed.empty() && poll(&input, 1, kWaitMs) != 1) _exit(4);
    std::vector<int> seen = {terminal->LookForBreak()};
    for (int i = 0; i < keys_after; ++i) seen.push_back(terminal->NextKey());
    seen.push_back(terminal->WhyEnd().exit_code);
    ssize_t size = static_cast<ssize_t>(seen.size() * sizeof(int));
    _exit(write(results[1], seen.data(), seen.size() * sizeof(int)) == size ? 0 : 5);
  }
  close(results[1]);
  close(ready[1]);
  std::vector<int> seen;
  char byte;
  if (AwaitDraining(ready[0], master) && read(ready[0], &byte, 1) == 1 &&
      write(master, typed.data(), typed.size()) == static_cast<ssize_t>(typed.size()) &&
      AwaitDraining(results[0], master)) {
    int key;
    while (read(results[0], &key, sizeof key) == static_cast<ssize_t>(sizeof key)) seen.push_back(key);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  for (int fd : {master, results[0], ready[0]}) close(fd);
  return seen;
}

TEST(CursesTerminal, LookingForBreakReadsWithoutWaitingAndKeepsOtherKeys) {
  struct Case {
    const char* what;
    std::string typed;
    int signal;
    int keys_after;
    std::vector<int> seen;  // LookForBreak, then the keys, then WhyEnd's exit code
  };
  const Case cases[] = {
      {"nothing typed", "", 0, 0, {kNoKey, 0}},
      {"Ctrl-C after keys", "ab\x03", 0, 2, {kBreakKey, 'a', 'b', 0}},
      {"keys only", "x\xC3\xA9", 0, 2, {kNoKey, 'x', 0x82, 0}},
      {"Ctrl-C after a broken character", "\xC3\x03", 0, 0, {kBreakKey, 0}},
      {"SIGINT", "a", SIGINT, 1, {kBreakKey, 'a', 0}},
      {"SIGTERM before keys", "a", SIGTERM, 1, {kEndKey, kEndKey, 128 + SIGTERM}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TypeThenLook(c.typed, c.signal, c.keys_after), c.seen) << c.what;
}

}  // namespace
