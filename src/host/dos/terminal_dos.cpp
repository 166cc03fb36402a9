// The PC console under DOS: the screen model copied into video memory
// (B800h, or B000h in mode 7) with the cursor set through the video BIOS;
// keys as keys_dos.cpp takes them; time from the BIOS tick count,
// pauses through interrupt 15h, tones on the PC speaker through the timer's
// channel 2, and the mouse driver found as the toolkit asks for it.
#include "platform/terminal.h"
#include "host/common/screen_text.h"
#include "host/dos/dos_host.h"
#include "host/dos/keys_dos.h"

namespace {

using pc::Registers;
using pc::Word;

static_assert(sizeof(Cell) == 2, "a cell is a character and its attribute, as in video memory");

constexpr uint16_t kBiosData = 0x40;
constexpr uint32_t kTicksPerDay = 0x1800B0;

class DosTerminal final : public Terminal {
 public:
  void Open(const char* program_name, bool report);
  void Show(const ScreenModel& screen) override;
  int NextKey() override;
  int LookForBreak() override { return keys_.BreakWaiting() ? kBreakKey : kNoKey; }
  EndRequest WhyEnd() override { return {1, keys_.EndOfInput()}; }
  uint32_t Milliseconds() override;
  void Sleep(unsigned milliseconds) override;
  void Sound(unsigned hertz) override;
  uint8_t VideoMode() override { return mode_; }
  bool MouseOffered() override;
  [[noreturn]] void End(const ScreenModel& screen, int exit_code, const char* message) override;

 private:
  void SetCursor(const ScreenModel& screen);
  void WriteScreenAsLines(const ScreenModel& screen, int rows);

  doshost::Keys keys_;
  const char* name_ = "";
  bool report_ = false;  // a command-line function's: no screen
  uint8_t mode_ = 3;
  uint8_t page_ = 0;
  uint16_t video_segment_ = 0xB800;
  uint16_t page_offset_ = 0;
  uint16_t start_cursor_ = 0x0607;  // shape found at start: start line high, end line low
  uint16_t cursor_shape_ = 0xFFFF;  // shape last set
  bool output_is_console_ = true;
  int mouse_ = -1;  // not yet asked
  uint32_t last_ticks_ = 0, day_ticks_ = 0;
};

void DosTerminal::Open(const char* program_name, bool report) {
  keys_.Open(program_name);
  name_ = program_name;
  report_ = report;
  last_ticks_ = pc::PeekLong(kBiosData, 0x6C);
  if (report) return;
  Registers r;
  r.ax = 0x0F00;
  pc::Interrupt<0x10>(r);
  mode_ = pc::Low(r.ax) & 0x7F;
  // Only an 80-column text mode shows the screen model: any other becomes
  // colour text mode 3.
  if ((mode_ != 2 && mode_ != 3 && mode_ != 7) || pc::High(r.ax) != 80) {
    r.ax = 0x0003;
    pc::Interrupt<0x10>(r);
    r.ax = 0x0F00;
    pc::Interrupt<0x10>(r);
    mode_ = pc::Low(r.ax) & 0x7F;
  }
  page_ = pc::High(r.bx);
  video_segment_ = mode_ == 7 ? 0xB000 : 0xB800;
  page_offset_ = pc::PeekWord(kBiosData, 0x4E);
  r.ax = 0x0300;
  r.bx = Word(page_, 0);
  pc::Interrupt<0x10>(r);
  start_cursor_ = r.cx;
  output_is_console_ = (doshost::DeviceInfo(1) & 0x82) == 0x82;
}

void DosTerminal::SetCursor(const ScreenModel& screen) {
  Registers r;
  r.ax = 0x0200;
  r.bx = Word(page_, 0);
  r.dx = Word(static_cast<uint8_t>(screen.row - 1), static_cast<uint8_t>(screen.column - 1));
  pc::Interrupt<0x10>(r);
  uint16_t shape = Word(screen.cursor_start, screen.cursor_end);
  if (shape == cursor_shape_) return;
  r.ax = 0x0100;
  r.cx = shape;
  pc::Interrupt<0x10>(r);
  cursor_shape_ = shape;
}

void DosTerminal::Show(const ScreenModel& screen) {
  if (report_) return;
  pc::CopyOut(video_segment_, page_offset_, screen.cells, sizeof screen.cells);
  SetCursor(screen);
}

int DosTerminal::NextKey() { return keys_.Next(); }

uint32_t DosTerminal::Milliseconds() {
  uint32_t ticks = pc::PeekLong(kBiosData, 0x6C);
  if (ticks < last_ticks_) day_ticks_ += kTicksPerDay;  // midnight passed
  last_ticks_ = ticks;
  uint32_t total = day_ticks_ + ticks;
  return total * 55 - total / 13;  // 54.925 ms a tick
}

// Waits through interrupt 15h in steps, each finer than a tick of the
// clock; the tick count bounds the whole where the BIOS cannot wait.
void DosTerminal::Sleep(unsigned milliseconds) {
  uint32_t start = Milliseconds();
  uint32_t waited = 0;
  while (dos_break_flag == 0) {
    uint32_t passed = Milliseconds() - start;
    if (waited > passed) passed = waited;
    if (passed >= milliseconds) return;
    uint32_t step = milliseconds - passed < 50 ? milliseconds - passed : 50;
    Registers r;
    r.ax = 0x8600;  // wait CX:DX microseconds
    r.dx = static_cast<uint16_t>(step * 1000);
    pc::Interrupt<0x15>(r);
    if (!r.carry) waited = passed + step;
  }
}

void DosTerminal::Sound(unsigned hertz) {
  uint8_t gate = pc::InByte(0x61);
  if (hertz == 0) {
    pc::OutByte(0x61, gate & 0xFC);
    return;
  }
  uint32_t divisor = 1193182UL / hertz;
  if (divisor > 0xFFFF) divisor = 0xFFFF;
  if (divisor == 0) divisor = 1;
  pc::OutByte(0x43, 0xB6);  // channel 2, both bytes, square wave
  pc::OutByte(0x42, static_cast<uint8_t>(divisor & 0xFF));
  pc::OutByte(0x42, static_cast<uint8_t>(divisor >> 8));
  pc::OutByte(0x61, gate | 0x03);
}

// The vector of interrupt 33h first: only when it is set is the driver
// reset, once, and its status taken.
bool DosTerminal::MouseOffered() {
  if (mouse_ < 0) {
    mouse_ = 0;
    if (pc::PeekWord(0, 0x33 * 4) != 0) {
      Registers r;
      r.ax = 0x0000;
      pc::Interrupt<0x33>(r);
      mouse_ = r.ax != 0 ? 1 : 0;
    }
  }
  return mouse_ == 1;
}

void DosTerminal::WriteScreenAsLines(const ScreenModel& screen, int rows) {
  for (int row = 1; row <= rows; ++row) {
    char line[kRowTextSize];
    int length = RowBytes(screen, row, line);
    doshost::WriteBytes(1, line, static_cast<uint16_t>(length));
    doshost::WriteBytes(1, "\r\n", 2);
  }
}

// A last screen or a report that standard output did not take whole (a
// full disk) is a failure of its own: said, and never exit code 0.
void DosTerminal::End(const ScreenModel& screen, int exit_code, const char* message) {
  if (report_) {
    if (message != nullptr) {
      doshost::Print(2, message);
      doshost::Print(2, "\n");
    }
    if (doshost::OutputWritten(name_) != 0 && exit_code == 0) exit_code = 1;
    doshost::LeaveProgram(exit_code);
  }
  // A message is on the screen, which the console has put there.
  Sound(0);
  Show(screen);
  int rows = LastRowToKeep(screen);
  Registers r;
  if (!screen.CursorVisible()) {
    r.ax = 0x0100;
    r.cx = start_cursor_;
    pc::Interrupt<0x10>(r);
  }
  // The DOS prompt comes on the row below what stays, the screen moving up
  // when that is the last row.
  r.ax = 0x0200;
  r.bx = Word(page_, 0);
  r.dx = Word(static_cast<uint8_t>(rows > 0 ? rows - 1 : 0), 0);
  pc::Interrupt<0x10>(r);
  if (rows > 0) {
    constexpr uint8_t kLineEnd[2] = {13, 10};
    for (uint8_t c : kLineEnd) {
      r.ax = Word(0x0E, c);
      r.bx = Word(page_, 0x07);
      pc::Interrupt<0x10>(r);
    }
  }
  if (!output_is_console_) WriteScreenAsLines(screen, rows);
  if (doshost::OutputWritten(name_) != 0 && exit_code == 0) exit_code = 1;
  doshost::LeaveProgram(exit_code);
}

}  // namespace

namespace doshost {

Terminal* OpenDosTerminal(const char* program_name, bool report) {
  static DosTerminal terminal;
  terminal.Open(program_name, report);
  return &terminal;
}

}  // namespace doshost
