// Keys under DOS: from the keyboard BIOS when standard input is the
// console, so that function and cursor keys come as 0 and a scan code, and
// Ctrl-C typed ahead of other keys is found at once; else the bytes of
// standard input, as a script or a file of keys gives them. Ctrl-C and
// Ctrl-Break that DOS saw come through its interrupt 23h handler's note.
#include "host/dos/keys_dos.h"

#include "platform/terminal.h"
#include "host/dos/dos_host.h"

namespace doshost {

using pc::Registers;

uint16_t DeviceInfo(uint16_t handle) {
  Registers r;
  r.ax = 0x4400;
  r.bx = handle;
  return Dos(r) == 0 ? r.dx : 0;
}

void Keys::Open(const char* program_name) {
  end_of_input_.Clear();
  end_of_input_.Append(program_name);
  end_of_input_.Append(": end of input");
  keyboard_ = (DeviceInfo(0) & 0x81) == 0x81;
  enhanced_ = (pc::PeekByte(0x40, 0x96) & 0x10) != 0;
}

namespace {

// The PC key for a keyboard BIOS word: scan code high, character low.
int PcKey(uint16_t word) {
  uint8_t character = pc::Low(word), scan = pc::High(word);
  if (word == 0 || character == 3) return kBreakKey;  // Ctrl-Break, Ctrl-C
  if (character == 0 || (character == 0xE0 && scan != 0)) return kExtendedKey + scan;
  return character;
}

}  // namespace

bool Keys::KeyWaiting(uint16_t& key) {
  Registers r;
  r.ax = enhanced_ ? 0x1100 : 0x0100;
  pc::Interrupt<0x16>(r);
  if (r.zero) return false;
  r.ax = enhanced_ ? 0x1000 : 0x0000;
  pc::Interrupt<0x16>(r);
  key = r.ax;
  return true;
}

int Keys::KeyFromKeyboard() {
  if (queued_ > 0) {
    uint16_t key = queue_[0];
    for (int i = 1; i < queued_; ++i) queue_[i - 1] = queue_[i];
    --queued_;
    return PcKey(key);
  }
  Registers r;
  r.ax = enhanced_ ? 0x1000 : 0x0000;
  pc::Interrupt<0x16>(r);
  return PcKey(r.ax);
}

// Standard input as keys, as a script types them: 0 and a scan code is a
// function or cursor key, a line feed after a return is the same line end
// and one alone is a line end too, 3 is Ctrl-C. Its end is kEndKey.
int Keys::KeyFromInput() {
  auto next_byte = []() -> int {
    uint8_t byte = 0;
    Registers r;
    r.ax = 0x3F00;
    r.bx = 0;
    r.cx = 1;
    r.dx = pc::Offset(&byte);
    return doshost::Dos(r) != 0 || r.ax == 0 ? kEndKey : byte;
  };
  for (;;) {
    int byte = next_byte();
    if (byte == kEndKey) return kEndKey;
    if (!line_ends_.Counts(static_cast<uint8_t>(byte))) continue;
    if (byte == 10) return 13;
    if (byte == 3) return kBreakKey;
    if (byte != 0) return byte;
    int scan = next_byte();
    return scan == kEndKey ? kEndKey : kExtendedKey + scan;
  }
}

int Keys::Next() {
  if (dos_break_flag != 0) {
    dos_break_flag = 0;
    return kBreakKey;
  }
  return keyboard_ ? KeyFromKeyboard() : KeyFromInput();
}

bool Keys::BreakWaiting() {
  if (dos_break_flag != 0) {
    dos_break_flag = 0;
    return true;
  }
  if (!keyboard_) return false;  // the rest of a file of keys is for later questions
  uint16_t key = 0;
  while (queued_ < 16 && KeyWaiting(key)) {
    if (PcKey(key) == kBreakKey) {
      queued_ = 0;
      return true;
    }
    queue_[queued_++] = key;
  }
  return false;
}

}  // namespace doshost
