// Keys under DOS, for the DOS terminal: see keys_dos.cpp.
#ifndef TOLVANE_HOST_DOS_KEYS_DOS_H_
#define TOLVANE_HOST_DOS_KEYS_DOS_H_

#include <cstdint>

#include "platform/short_string.h"
#include "host/common/pc_keys.h"

namespace doshost {

// Whether a handle is a device, and which: bit 7 a device, bit 0 the
// console's input, bit 1 its output; 0 for a file.
uint16_t DeviceInfo(uint16_t handle);

class Keys {
 public:
  // Looks at what standard input is; the name goes into "end of input".
  void Open(const char* program_name);
  // The next key as the Terminal interface gives it; kEndKey when a file of
  // keys has ended.
  int Next();
  // The message for the end of a file of keys.
  const char* EndOfInput() const { return end_of_input_.CStr(); }
  // Whether Ctrl-C or Ctrl-Break came since the last look; other keys
  // typed meanwhile stay for Next.
  bool BreakWaiting();

 private:
  int KeyFromKeyboard();
  int KeyFromInput();
  bool KeyWaiting(uint16_t& key);

  ShortString<80> end_of_input_;
  bool keyboard_ = true;       // keys from the keyboard BIOS
  bool enhanced_ = false;      // the BIOS knows F11, F12 and the grey keys
  LineEnds line_ends_;          // of a file of keys
  uint16_t queue_[16] = {};    // keys taken while looking for Ctrl-C
  int queued_ = 0;
};

}  // namespace doshost

#endif  // TOLVANE_HOST_DOS_KEYS_DOS_H_
