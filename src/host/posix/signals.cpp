// Signals: handlers only raise flags that the terminals look at while they
// wait; a second request to end, and crashes, put the terminal back here and
// now, with async-signal-safe calls only.
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "host/posix/terminals.h"

namespace host_signals {
namespace {

volatile sig_atomic_t break_pending = 0;
volatile sig_atomic_t end_signal = 0;

char restore_bytes[256];
size_t restore_length = 0;
termios restore_modes;
bool have_modes = false;

void OnInterrupt(int) { break_pending = 1; }

void OnEndRequest(int sig) {
  if (end_signal != 0) {  // asked twice: the program is stuck, leave now
    RestoreAfterCrash();
    _exit(128 + sig);
  }
  end_signal = sig;
}

void OnCrash(int sig) {
  RestoreAfterCrash();
  raise(sig);  // handled by the default action once this handler returns
}

void Handle(int sig, void (*handler)(int), int flags) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  action.sa_flags = flags;  // no SA_RESTART: a blocking read comes back early
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

// A signal that was ignored when the program started (nohup, a background
// job) stays ignored.
bool IgnoredAtStart(int sig) {
  struct sigaction current;
  return sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

void Install() {
  if (!IgnoredAtStart(SIGINT)) Handle(SIGINT, OnInterrupt, 0);
  if (!IgnoredAtStart(SIGTERM)) Handle(SIGTERM, OnEndRequest, 0);
  if (!IgnoredAtStart(SIGHUP)) Handle(SIGHUP, OnEndRequest, 0);
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) Handle(sig, OnCrash, SA_RESETHAND);
  Handle(SIGXFSZ, SIG_IGN, 0);  // a file size limit shows as a short write
  Handle(SIGPIPE, SIG_IGN, 0);
}

bool BreakPending() { return break_pending != 0; }

bool TakeBreak() {
  if (break_pending == 0) return false;
  break_pending = 0;
  return true;
}

int EndRequested() { return end_signal; }

void SetCrashRestore(const std::string& bytes, const termios* modes) {
  restore_length = 0;  // a crash meanwhile writes nothing half-copied
  size_t length = bytes.size() < sizeof restore_bytes ? bytes.size() : sizeof restore_bytes;
  std::memcpy(restore_bytes, bytes.data(), length);
  have_modes = modes != nullptr;
  if (modes != nullptr) restore_modes = *modes;
  restore_length = length;
}

void RestoreAfterCrash() {
  if (restore_length > 0) {
    ssize_t written = write(STDOUT_FILENO, restore_bytes, restore_length);
    (void)written;
  }
  if (have_modes) tcsetattr(STDIN_FILENO, TCSANOW, &restore_modes);
}

}  // namespace host_signals
