// The PC text console over the screen model and the installed terminal.
#include "console.h"

#include "screen_look.h"

namespace {

ScreenModel screen;
Terminal* terminal = nullptr;
int pending_scan_code = -1;  // second half of an extended key
int stop_seen = kNoKey;      // kBreakKey or kEndKey, once a look found one
uint32_t last_shown = 0;     // when the screen was last shown, in ms
constexpr uint32_t kProgressInterval = 33;  // about 30 times a second

// The terminal ends the program; the loop only tells the compiler so. It
// calls again rather than spin in place: Windows' unwinder takes a jump to
// itself right after a call for the end of the function and never gets
// through, which a test's terminal that ends the program by throwing meets.
[[noreturn]] void EndProgram(int exit_code, const char* message) {
  for (;;) terminal->End(screen, exit_code, message);
}

[[noreturn]] void Break() {
  WriteText("^C");
  WriteLineEnd();
  EndProgram(255, nullptr);
}

// Ends the program as the key asks: kBreakKey as Ctrl-C does, kEndKey as
// the host asks.
[[noreturn]] void Stop(int key) {
  if (key == kBreakKey) Break();
  EndRequest end = terminal->WhyEnd();
  if (end.message != nullptr) FailAndHalt(end.message);
  EndProgram(end.exit_code, nullptr);
}

void ShowScreen() {
  terminal->Show(screen);
  last_shown = terminal->Milliseconds();
}

// Takes the next key from the terminal, the screen shown first (and again
// when the display changes its size); Ctrl-C and the host's requests to end
// the program end it here.
int NextKeyOrBreak() {
  for (;;) {
    ShowScreen();
    int key = terminal->NextKey();
    if (key == kBreakKey || key == kEndKey) Stop(key);
    if (key != kResizedKey) return key;
  }
}

bool IsBlank(char c) { return static_cast<uint8_t>(c) <= ' '; }

// Column 1 of the row below both what the screen shows and the text
// position; below row 25 the screen moves up to make room.
void GoBelowEverything() {
  int lowest = screen.row;
  for (int row = kScreenRows; row > lowest; --row)
    if (TrimmedLength(screen, row) > 0) lowest = row;
  screen.MoveTo(1, lowest);
  screen.LineEnd();
}

}  // namespace

void InitConsole(Terminal* t) {
  terminal = t;
  pending_scan_code = -1;
  stop_seen = kNoKey;
  last_shown = terminal != nullptr ? terminal->Milliseconds() : 0;
  screen = ScreenModel{};
  screen.attribute = 0x07;
  screen.Clear();
}

ScreenModel& TheScreen() { return screen; }

void ClearScreen() { screen.Clear(); }
void GotoXY(int column, int row) { screen.MoveTo(column, row); }
int WhereX() { return screen.column; }
int WhereY() { return screen.row; }
void SetTextColor(uint8_t colour) { screen.SetForeground(colour); }
void SetTextBackground(uint8_t colour) { screen.SetBackground(colour); }
void WriteChar(uint8_t glyph) { screen.Put(glyph); }

void WriteText(const char* text) {
  for (; *text != 0; ++text) screen.Put(static_cast<uint8_t>(*text));
}

void WriteNumber(long value) {
  char digits[24];
  int n = 0;
  unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value)
                                      : static_cast<unsigned long>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) WriteChar('-');
  while (n > 0) WriteChar(static_cast<uint8_t>(digits[--n]));
}

void WriteLineEnd() { screen.LineEnd(); }

void WriteWrapped(const char* text, int last_row) {
  // A cell may be written when it lies above last_row, or on it and not in
  // its last column (from where the next character would go below).
  auto bounded = [&] { return last_row < kScreenRows; };
  auto may_put = [&] {
    return !bounded() || screen.row < last_row || (screen.row == last_row && screen.column < kScreenColumns);
  };
  while (*text != 0) {
    int word = 0;
    while (text[word] != 0 && text[word] != ' ') ++word;
    int room = kScreenColumns - screen.column + 1;
    if (word > room && word <= kScreenColumns && screen.column > 1) {
      if (bounded() && screen.row >= last_row) return;
      screen.LineEnd();
    }
    for (int i = 0; i < word; ++i) {
      if (!may_put()) return;
      screen.Put(static_cast<uint8_t>(text[i]));
    }
    text += word;
    // The blank between two words; none at the start of a row.
    if (*text == ' ') {
      if (screen.column > 1) {
        if (!may_put()) return;
        screen.Put(' ');
      }
      ++text;
    }
  }
}

uint8_t ReadKey() {
  if (pending_scan_code >= 0) {
    auto code = static_cast<uint8_t>(pending_scan_code);
    pending_scan_code = -1;
    return code;
  }
  int key = NextKeyOrBreak();
  while (key == kRefusedKey) key = NextKeyOrBreak();
  if (key >= kExtendedKey) {
    pending_scan_code = key - kExtendedKey;
    return 0;
  }
  return static_cast<uint8_t>(key);
}

void ReadWholeKey() {
  if (ReadKey() == 0) ReadKey();
}

void ReadLine(ShortString<255>& line) {
  line.Clear();
  pending_scan_code = -1;
  for (;;) {
    int key = NextKeyOrBreak();
    if (key == 13) break;
    if (key == 8) {
      if (line.length > 0) {
        line.Truncate(line.length - 1);
        screen.Back();
        screen.Put(' ');
        screen.Back();
      }
    } else if (key == 27) {
      while (line.length > 0) {
        line.Truncate(line.length - 1);
        screen.Back();
        screen.Put(' ');
        screen.Back();
      }
    } else if (key == kRefusedKey) {
      SoundAlert();  // the answer's file could not keep that character
    } else if (key >= ' ' && key < kExtendedKey && line.length < kLineEditorMax) {
      line.Append(static_cast<char>(key));
      screen.Put(static_cast<uint8_t>(key));
    }
  }
  screen.LineEnd();
}

uint8_t ReadCharacter() {
  ShortString<255> line;
  ReadLine(line);
  return line.Empty() ? 13 : static_cast<uint8_t>(line.text[0]);
}

bool ReadWholeNumber(long& value) {
  ShortString<255> line;
  int i = 0;
  for (;;) {
    ReadLine(line);
    for (i = 0; i < line.length && IsBlank(line.text[i]); ++i) {
    }
    if (i < line.length) break;
  }
  bool negative = false;
  if (line.text[i] == '+' || line.text[i] == '-') negative = line.text[i++] == '-';
  long magnitude = 0;
  int digits = 0;
  for (; i < line.length && !IsBlank(line.text[i]); ++i, ++digits) {
    char c = line.text[i];
    if (c < '0' || c > '9' || magnitude > 99999999) return false;
    magnitude = magnitude * 10 + (c - '0');
  }
  if (digits == 0) return false;
  value = negative ? -magnitude : magnitude;
  return true;
}

void Pause(unsigned milliseconds) {
  ShowScreen();
  terminal->Sleep(milliseconds);
}

void SoundAlert() {
  StartTone(800);
  Pause(150);
  StartTone(600);
  Pause(100);
  StopTone();
}

bool BreakRequested() {
  if (terminal == nullptr) return false;
  if (stop_seen == kNoKey) stop_seen = terminal->LookForBreak();
  return stop_seen != kNoKey;
}

void CheckBreak() {
  if (BreakRequested()) Stop(stop_seen);
}

bool ProgressDue() {
  return terminal != nullptr && terminal->Milliseconds() - last_shown >= kProgressInterval;
}

void ShowProgress() {
  if (ProgressDue()) ShowScreen();
}

void StartTone(unsigned hertz) { terminal->Sound(hertz); }
void StopTone() { terminal->Sound(0); }

void Halt(int exit_code) { EndProgram(exit_code, nullptr); }
void FailAndHalt(const char* message) {
  GoBelowEverything();
  screen.attribute = kLightRed;  // on black
  WriteWrapped(message);
  EndProgram(1, message);
}

uint8_t GetVideoMode() { return terminal->VideoMode(); }

void SetCursorType(uint8_t start_line, uint8_t end_line) {
  screen.cursor_start = start_line;
  screen.cursor_end = end_line;
}

bool MouseDriverInstalled() { return terminal->MouseOffered(); }
bool LinePiecesShown() { return terminal->ShowsLinePieces(); }
uint16_t ResetMouseDriver() { return terminal->MouseOffered() ? 0xFFFF : 0; }
