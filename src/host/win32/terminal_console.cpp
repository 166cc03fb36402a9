// The terminal of an interactive session on the Win32 console. The program
// draws into a screen buffer of its own, 80x25, so that the console's
// earlier contents come back when it ends; only the cells that changed
// since the last Show are written, with the DOS attribute byte as the
// console's attribute word (the same bits for the 16 colours). Keys come
// as console key events, which carry the PC scan code; the cursor's shape
// follows the screen model; the two tones of the alert go to Beep.
#include "host/win32/windows_api.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/code_page.h"
#include "host/win32/terminals.h"

namespace {

constexpr SHORT kColumns = kScreenColumns, kRows = kScreenRows;

class ConsoleTerminal final : public Terminal {
 public:
  bool Open();
  void Show(const ScreenModel& screen) override { Draw(screen, true); }
  int NextKey() override;
  int LookForBreak() override;
  EndRequest WhyEnd() override { return {}; }  // the console asks for no end of its own
  uint32_t Milliseconds() override { return static_cast<uint32_t>(GetTickCount64()); }
  void Sleep(unsigned milliseconds) override;
  void Sound(unsigned hertz) override { tone_ = hertz; }
  uint8_t VideoMode() override { return colour_ ? 3 : 7; }
  bool MouseOffered() override { return GetSystemMetrics(SM_MOUSEPRESENT) != 0; }
  [[noreturn]] void End(const ScreenModel& screen, int exit_code, const char* message) override;

 private:
  WORD AttributeOf(Cell cell) const;
  void FitScreen();
  bool LargeEnough();
  void Draw(const ScreenModel& screen, bool may_wait);
  void DrawRow(const ScreenModel& screen, int row);
  void PlaceCursor(const ScreenModel& screen);
  bool WaitForRoom();
  void AskForRoom();
  void ReadInput();
  void WaitForInput(DWORD milliseconds);
  void Restore();
  void PrintFinalScreen(const ScreenModel& screen);

  HANDLE in_ = nullptr, out_ = nullptr, buffer_ = nullptr;
  DWORD saved_in_mode_ = 0;
  bool colour_ = true;
  SentScreen sent_;
  CONSOLE_CURSOR_INFO cursor_ = {0, FALSE};
  COORD cursor_at_ = {-1, -1};
  KeysAhead<1 << 16> ahead_;  // keys and a new window size, read and not yet taken
  bool break_key_ = false;    // Ctrl-C came as a key
  unsigned tone_ = 0;
};

bool ConsoleTerminal::Open() {
  in_ = GetStdHandle(STD_INPUT_HANDLE);
  out_ = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!GetConsoleMode(in_, &saved_in_mode_) || !IsConsole(out_)) return false;
  buffer_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (buffer_ == INVALID_HANDLE_VALUE) return false;
  const char* no_color = std::getenv("NO_COLOR");
  colour_ = no_color == nullptr || *no_color == 0;
  // Ctrl-C goes to the control handler; no line editing, no echo, and no
  // selection with the mouse that would stop the program's output.
  SetConsoleMode(in_, ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
  FitScreen();
  SetConsoleActiveScreenBuffer(buffer_);
  return true;
}

// Makes the buffer and its window 80x25 where the console lets it.
void ConsoleTerminal::FitScreen() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(buffer_, &info)) return;
  SMALL_RECT window = info.srWindow;
  SHORT width = static_cast<SHORT>(window.Right - window.Left + 1);
  SHORT height = static_cast<SHORT>(window.Bottom - window.Top + 1);
  SMALL_RECT inside = {0, 0, static_cast<SHORT>((width < kColumns ? width : kColumns) - 1),
                       static_cast<SHORT>((height < kRows ? height : kRows) - 1)};
  SetConsoleWindowInfo(buffer_, TRUE, &inside);
  SetConsoleScreenBufferSize(buffer_, COORD{kColumns, kRows});
  SMALL_RECT whole = {0, 0, kColumns - 1, kRows - 1};
  SetConsoleWindowInfo(buffer_, TRUE, &whole);
  sent_.Forget();
}

bool ConsoleTerminal::LargeEnough() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(buffer_, &info)) return true;  // nothing better to know
  return info.srWindow.Right - info.srWindow.Left + 1 >= kColumns &&
         info.srWindow.Bottom - info.srWindow.Top + 1 >= kRows && info.dwSize.X >= kColumns &&
         info.dwSize.Y >= kRows;
}

// The DOS attribute byte is the console's attribute word; the blink bit
// would be a bright background there, and the model keeps backgrounds dark.
// A monochrome display shows bright text bright and any background reversed.
WORD ConsoleTerminal::AttributeOf(Cell cell) const {
  if (colour_) return static_cast<WORD>(cell.attribute & 0x7F);
  if (cell.Background() != 0) return 0x70;
  return (cell.Foreground() & 8) != 0 ? 0x0F : 0x07;
}

void ConsoleTerminal::DrawRow(const ScreenModel& screen, int row) {
  int first = 0, last = 0;
  if (!sent_.TakeRow(screen, row, first, last)) return;
  CHAR_INFO cells[kScreenColumns];
  for (int col = first; col <= last; ++col) {
    Cell cell = sent_.At(col, row);
    cells[col - first].Char.UnicodeChar = static_cast<WCHAR>(code_page::ToUnicode(cell.glyph));
    cells[col - first].Attributes = AttributeOf(cell);
  }
  SMALL_RECT area = {static_cast<SHORT>(first - 1), static_cast<SHORT>(row - 1), static_cast<SHORT>(last - 1),
                     static_cast<SHORT>(row - 1)};
  WriteConsoleOutputW(buffer_, cells, COORD{static_cast<SHORT>(last - first + 1), 1}, COORD{0, 0}, &area);
}

// The cursor's size is the share of the character box its scan lines fill.
void ConsoleTerminal::PlaceCursor(const ScreenModel& screen) {
  CONSOLE_CURSOR_INFO cursor = {25, screen.CursorVisible() ? TRUE : FALSE};
  if (cursor.bVisible) {
    int lines = (screen.cursor_end & 0x1F) - (screen.cursor_start & 0x1F) + 1;
    cursor.dwSize = static_cast<DWORD>(lines >= 8 ? 100 : lines <= 1 ? 13 : lines * 100 / 8);
  }
  if (cursor.bVisible != cursor_.bVisible || cursor.dwSize != cursor_.dwSize)
    SetConsoleCursorInfo(buffer_, &cursor);
  cursor_ = cursor;
  COORD at = {static_cast<SHORT>(screen.column - 1), static_cast<SHORT>(screen.row - 1)};
  if (cursor.bVisible && (at.X != cursor_at_.X || at.Y != cursor_at_.Y)) SetConsoleCursorPosition(buffer_, at);
  if (cursor.bVisible) cursor_at_ = at;
}

void ConsoleTerminal::Draw(const ScreenModel& screen, bool may_wait) {
  if (!LargeEnough()) {
    FitScreen();
    if (!LargeEnough() && (!may_wait || !WaitForRoom())) return;
  }
  for (int row = 1; row <= kScreenRows; ++row) DrawRow(screen, row);
  PlaceCursor(screen);
}

// A window smaller than the PC's screen cannot show it: ask for a larger one
// and wait until the console is resized. Keys typed meanwhile are dropped;
// Ctrl-C stops the wait (false) and is kept for the next look.
bool ConsoleTerminal::WaitForRoom() {
  while (!LargeEnough()) {
    if (console_break::Pending() || break_key_) return false;
    AskForRoom();
    WaitForInput(INFINITE);
    ahead_.Clear();
    FitScreen();
  }
  sent_.Forget();
  return true;
}

void ConsoleTerminal::AskForRoom() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  GetConsoleScreenBufferInfo(buffer_, &info);
  DWORD written;
  COORD origin = {0, 0};
  FillConsoleOutputCharacterW(buffer_, L' ', static_cast<DWORD>(info.dwSize.X * info.dwSize.Y), origin, &written);
  FillConsoleOutputAttribute(buffer_, 0x07, static_cast<DWORD>(info.dwSize.X * info.dwSize.Y), origin, &written);
  wchar_t text[160];
  int n = swprintf(text, 160, L"Please make the window at least %dx%d, or press Ctrl-C to leave without saving.",
                   kScreenColumns, kScreenRows);
  WriteConsoleOutputCharacterW(buffer_, text, static_cast<DWORD>(n > 0 ? n : 0), origin, &written);
}

// Takes what the console has for the program without waiting: keys and a
// new window size are kept ahead (a Ctrl-C that came as a key sets
// break_key_ and ends the look).
void ConsoleTerminal::ReadInput() {
  DWORD count = 0;
  while (!break_key_ && GetNumberOfConsoleInputEvents(in_, &count) && count > 0) {
    INPUT_RECORD record;
    DWORD read = 0;
    if (!ReadConsoleInputW(in_, &record, 1, &read) || read == 0) break;
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) ahead_.Keep(kResizedKey);
    if (record.EventType != KEY_EVENT) continue;
    int key = PcKeyFromEvent(record.Event.KeyEvent);
    if (key == kBreakKey) break_key_ = true;
    if (key == kBreakKey || key == kNoKey) continue;
    for (WORD i = 0; i < record.Event.KeyEvent.wRepeatCount; ++i) ahead_.Keep(key);
  }
}

// Waits until input or a break comes, or the time is up.
void ConsoleTerminal::WaitForInput(DWORD milliseconds) {
  HANDLE waits[2] = {in_, console_break::Event()};
  if (WaitForMultipleObjects(2, waits, FALSE, milliseconds) == WAIT_OBJECT_0) ReadInput();
}

int ConsoleTerminal::NextKey() {
  for (;;) {
    if (LookForBreak() == kBreakKey) return kBreakKey;
    int key = ahead_.Next();
    if (key != kNoKey) return key;
    WaitForInput(INFINITE);
  }
}

// A Ctrl-C typed after other keys still counts at once; the keys before it
// stay for NextKey.
int ConsoleTerminal::LookForBreak() {
  if (console_break::Take()) return kBreakKey;
  ReadInput();
  if (!break_key_) return kNoKey;
  break_key_ = false;
  return kBreakKey;
}

// A pause while a tone sounds is the tone: Beep takes its time itself. A
// break ends a pause early and stays for the next look.
void ConsoleTerminal::Sleep(unsigned milliseconds) {
  if (tone_ >= 37 && tone_ <= 32767) {
    Beep(tone_, milliseconds);
    return;
  }
  ULONGLONG deadline = GetTickCount64() + milliseconds;
  for (ULONGLONG now = GetTickCount64(); now < deadline; now = GetTickCount64()) {
    if (console_break::Pending() || break_key_) return;
    WaitForInput(static_cast<DWORD>(deadline - now));
  }
}

// The program's buffer is blanked before the console's own comes back: a
// console drawn on a terminal (wine's) then leaves nothing of it behind.
void ConsoleTerminal::Restore() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  DWORD cells = GetConsoleScreenBufferInfo(buffer_, &info) ? static_cast<DWORD>(info.dwSize.X * info.dwSize.Y) : 0;
  DWORD written;
  FillConsoleOutputCharacterW(buffer_, L' ', cells, COORD{0, 0}, &written);
  FillConsoleOutputAttribute(buffer_, 0x07, cells, COORD{0, 0}, &written);
  SetConsoleActiveScreenBuffer(out_);
  SetConsoleMode(in_, saved_in_mode_);
}

// The last screen in the console's own buffer, below what was there, in
// its colours: the program's last words stay readable after it ends.
void ConsoleTerminal::PrintFinalScreen(const ScreenModel& screen) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  WORD usual = GetConsoleScreenBufferInfo(out_, &info) ? info.wAttributes : 0x07;
  for (int row = 1; row <= LastRowToKeep(screen); ++row) {
    int length = TrimmedLength(screen, row);
    for (int col = 1; col <= length;) {
      Cell cell = screen.At(col, row);
      WORD attribute = ShowsNothing(cell) ? usual : AttributeOf(cell);
      std::wstring run;
      for (; col <= length; ++col) {
        Cell next = screen.At(col, row);
        if ((ShowsNothing(next) ? usual : AttributeOf(next)) != attribute) break;
        run += CellCharacter(next);
      }
      SetConsoleTextAttribute(out_, attribute);
      DWORD written;
      WriteConsoleW(out_, run.c_str(), static_cast<DWORD>(run.size()), &written, nullptr);
    }
    SetConsoleTextAttribute(out_, usual);
    // A row as wide as the console has moved the cursor on already.
    DWORD written;
    if (length == 0 || !GetConsoleScreenBufferInfo(out_, &info) || info.dwCursorPosition.X != 0)
      WriteConsoleW(out_, L"\r\n", 2, &written, nullptr);
  }
}

void ConsoleTerminal::End(const ScreenModel& screen, int exit_code, const char* message) {
  Draw(screen, false);
  Restore();
  PrintFinalScreen(screen);
  // The final screen shows the message; on the console once is enough.
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (message != nullptr && !IsConsole(error)) WriteLine(error, message);
  std::exit(exit_code);
}

}  // namespace

Terminal* OpenConsoleTerminal() {
  static ConsoleTerminal terminal;
  return terminal.Open() ? &terminal : nullptr;
}
