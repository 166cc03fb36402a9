// Ctrl-C and Ctrl-Break through a console control handler. The console
// calls it on a thread of its own; it only raises a flag and sets an event,
// and the terminals answer at their next look or wait. Closing the console
// window, logging off and shutting down keep Windows' own answer.
#include "host/win32/windows_api.h"

#include <atomic>

#include "host/win32/terminals.h"

namespace console_break {
namespace {

std::atomic<bool> pending{false};
HANDLE event = nullptr;

BOOL WINAPI OnControl(DWORD type) {
  if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) return FALSE;
  pending = true;
  SetEvent(event);
  return TRUE;
}

}  // namespace

void Install() {
  event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnControl, TRUE);
}

bool Pending() { return pending; }

bool Take() {
  if (!pending.exchange(false)) return false;
  ResetEvent(event);
  return true;
}

HANDLE Event() { return event; }

}  // namespace console_break
