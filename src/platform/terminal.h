// The seam between the portable console and the machine it runs on: shows
// the screen model, delivers keys, keeps time, sounds the speaker and ends
// the program. Each host provides its own (ncurses on POSIX, the Win32
// console, video memory and the BIOS under DOS), a plain one for output
// that is not a terminal, and one without a screen for the command-line
// functions; tests install a recording stand-in.
#ifndef TOLVANE_PLATFORM_TERMINAL_H_
#define TOLVANE_PLATFORM_TERMINAL_H_

#include <cstdint>

#include "screen_model.h"

// A key as the terminal delivers it: a byte of the code page (0 to 255), or
// an extended key (a function or cursor key) as kExtendedKey plus its PC
// scan code. What a terminal gives besides keys has a name of its own, each
// below 0.
constexpr int kExtendedKey = 0x100;
// Ctrl-C or Ctrl-Break was typed (or SIGINT came).
constexpr int kBreakKey = -1;
// Nothing to take: input the program ignores, or a character not yet
// complete. Never given to the console.
constexpr int kNoKey = -2;
// A character was typed that the code page in force cannot hold: the line
// editor refuses it with the alert tone, so that no answer shows what its
// file would not keep.
constexpr int kRefusedKey = -3;
// The display changed its size: the screen is to be shown again.
constexpr int kResizedKey = -4;
// The host asks the program to end (a signal, the end of a file of keys):
// WhyEnd tells how.
constexpr int kEndKey = -5;

// PC scan codes of the extended keys a terminal can deliver.
namespace scan {
constexpr int kF1 = 0x3B, kF10 = 0x44, kF11 = 0x85, kF12 = 0x86;
constexpr int kHome = 0x47, kUp = 0x48, kPageUp = 0x49, kLeft = 0x4B;
constexpr int kRight = 0x4D, kEnd = 0x4F, kDown = 0x50, kPageDown = 0x51;
constexpr int kInsert = 0x52, kDelete = 0x53;
}  // namespace scan

// How the host asks the program to end: the exit code, and for a failure
// (the keys ran out) the message that names it, which the console shows as
// it shows every failure; null for none.
struct EndRequest {
  int exit_code = 1;
  const char* message = nullptr;
};

// A terminal only reports what it sees; the console decides what follows.
class Terminal {
 public:
  // Brings the display up to date with the screen. A display too small to
  // show it asks for room and waits until it has it, or until Ctrl-C or a
  // request to end comes, which NextKey and LookForBreak give next.
  virtual void Show(const ScreenModel& screen) = 0;
  // Waits for the next key, or for kBreakKey, kResizedKey or kEndKey.
  virtual int NextKey() = 0;
  // Looks, without waiting, whether the program is to stop: kBreakKey when
  // Ctrl-C was typed (or SIGINT came) since the last look, kEndKey when the
  // host asks it to end, else kNoKey. Other keys typed meanwhile stay for
  // NextKey.
  virtual int LookForBreak() = 0;
  // Once kEndKey came: how the program is to end.
  virtual EndRequest WhyEnd() = 0;
  // A clock in milliseconds that never goes back.
  virtual uint32_t Milliseconds() = 0;
  // A pause; Ctrl-C or a request to end cuts it short and stays for the
  // next look.
  virtual void Sleep(unsigned milliseconds) = 0;
  // Sounds the speaker at the frequency, or silences it for 0.
  virtual void Sound(unsigned hertz) = 0;
  // The BIOS video mode this display stands for: 7 monochrome, 3 colour.
  virtual uint8_t VideoMode() = 0;
  virtual bool MouseOffered() = 0;
  // Whether the display shows the PC's line pieces and blocks as they are,
  // rather than plain ASCII stand-ins (+ - | #).
  virtual bool ShowsLinePieces() { return true; }
  // Shows the final screen, restores the terminal, prints the message (if
  // any) on the error output, and ends the program with the exit code.
  [[noreturn]] virtual void End(const ScreenModel& screen, int exit_code, const char* message) = 0;

 protected:
  ~Terminal() = default;
};

#endif  // TOLVANE_PLATFORM_TERMINAL_H_
