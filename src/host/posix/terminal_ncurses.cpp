// The terminal of an interactive session, drawn with ncurses: the PC screen's
// cells as Unicode characters (or ASCII stand-ins) in 16 colours (or
// monochrome). Only cells that changed since the last Show are handed to
// ncurses, which in turn sends only what the terminal does not show yet.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/code_page.h"
#include "host/posix/terminals.h"

namespace {

// Terminfo strings without their padding, for writing out directly.
std::string Unpadded(const char* capability) {
  std::string out;
  for (const char* p = capability; p != nullptr && *p != 0; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      while (*p != 0 && *p != '>') ++p;
      if (*p == 0) break;
      continue;
    }
    out += *p;
  }
  return out;
}

constexpr int kWakeUpMs = 100;  // how often a wait for keys looks at the signal flags
constexpr int kTypeaheadKeys = 1 << 16;  // a long paste, whole
// What one look at the input gives when nothing came.
constexpr int kNoInput = -10;

// Writes text from the cursor on, breaking lines between words.
void PrintWrapped(const char* text) {
  for (const char* word = text; *word != 0;) {
    const char* end = word;
    while (*end != 0 && *end != ' ') ++end;
    int length = static_cast<int>(end - word);
    if (getcurx(stdscr) > 0 && getcurx(stdscr) + 1 + length > COLS) move(getcury(stdscr) + 1, 0);
    else if (getcurx(stdscr) > 0) addch(' ');
    addnstr(word, length);
    word = *end == ' ' ? end + 1 : end;
  }
}

bool InputGone() {
  pollfd input = {STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

class CursesTerminal final : public Terminal {
 public:
  bool Open();
  void Show(const ScreenModel& screen) override { Draw(screen, true); }
  int NextKey() override;
  int LookForBreak() override;
  EndRequest WhyEnd() override { return {end_code_, nullptr}; }
  uint32_t Milliseconds() override {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
  void Sleep(unsigned milliseconds) override;
  void Sound(unsigned hertz) override;
  uint8_t VideoMode() override { return palette_ == Palette::kMonochrome ? 7 : 3; }
  bool MouseOffered() override { return TerminfoString("kmous") != nullptr; }
  bool ShowsLinePieces() override { return utf8_; }
  [[noreturn]] void End(const ScreenModel& screen, int exit_code, const char* message) override;

 private:
  void SetUpColours();
  void Pen(uint8_t attribute, attr_t& attrs, short& pair) const;
  void Draw(const ScreenModel& screen, bool may_wait);
  void DrawCell(int col, int row, Cell cell);
  void PlaceCursor(const ScreenModel& screen);
  bool LargeEnough() const { return LINES >= kScreenRows && COLS >= kScreenColumns; }
  void FollowSize();
  bool WaitForRoom();
  void AskForRoom();
  int ReadInput();
  bool TakeBreak();
  bool BreakWaiting() const { return break_pending_ || host_signals::BreakPending(); }
  bool EndAsked();
  [[noreturn]] void HangUp();

  Palette palette_ = Palette::kMonochrome;
  bool utf8_ = false;
  SentScreen sent_;
  int cursor_visibility_ = -1;
  bool break_pending_ = false;  // Ctrl-C typed while the screen was too small or in a pause
  int end_code_ = 0;            // the exit code a signal asks for, once one came
  LocaleKeyDecoder decoder_;
  KeysAhead<kTypeaheadKeys> ahead_;  // keys and a new size seen while looking for Ctrl-C
  bool sounding_ = false;
  termios saved_modes_ = {};
  bool have_modes_ = false;
};

bool CursesTerminal::Open() {
  std::setlocale(LC_ALL, "");
  utf8_ = LocaleIsUtf8();
  have_modes_ = tcgetattr(STDIN_FILENO, &saved_modes_) == 0;
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) return false;
  if (TerminfoString("cup") == nullptr) {  // a terminal that cannot place text
    endwin();
    delscreen(screen);
    return false;
  }
  raw();  // Ctrl-C arrives as a key, Ctrl-S and Ctrl-Z too
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  timeout(kWakeUpMs);
  typeahead(-1);
  SetUpColours();
  std::string restore;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) restore += Unpadded(TerminfoString(name));
  host_signals::SetCrashRestore(restore, have_modes_ ? &saved_modes_ : nullptr);
  return true;
}

void CursesTerminal::SetUpColours() {
  const char* no_color = std::getenv("NO_COLOR");
  if (!has_colors() || (no_color != nullptr && *no_color != 0)) return;
  start_color();
  if (COLORS >= 16 && COLOR_PAIRS > 128) {
    palette_ = Palette::kSixteen;
    for (int attribute = 0; attribute < 128; ++attribute)
      init_pair(static_cast<short>(attribute + 1), CursesColour(attribute & 15),
                CursesColour(attribute >> 4));
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    // 64 pairs: pair 0 is light grey on black, the others follow from it.
    palette_ = Palette::kBoldBright;
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int index = 0; index < 64; ++index)
      if ((index ^ 7) != 0)
        init_pair(static_cast<short>(index ^ 7), CursesColour(index & 7), CursesColour(index >> 3));
  }
}

void CursesTerminal::Pen(uint8_t attribute, attr_t& attrs, short& pair) const {
  int foreground = attribute & 15, background = (attribute >> 4) & 7;
  attrs = A_NORMAL;
  pair = 0;
  switch (palette_) {
    case Palette::kSixteen:
      pair = static_cast<short>(1 + (attribute & 0x7F));
      break;
    case Palette::kBoldBright:
      pair = static_cast<short>((background * 8 + (foreground & 7)) ^ 7);
      if (foreground & 8) attrs = A_BOLD;
      break;
    case Palette::kMonochrome:
      if (foreground & 8) attrs |= A_BOLD;
      if (background != 0) attrs |= A_REVERSE;
      break;
  }
}

void CursesTerminal::DrawCell(int col, int row, Cell cell) {
  attr_t attrs;
  short pair;
  Pen(cell.attribute, attrs, pair);
  wchar_t text[2] = {utf8_ ? static_cast<wchar_t>(code_page::ToUnicode(cell.glyph))
                           : static_cast<wchar_t>(code_page::ToAscii(cell.glyph)),
                     0};
  cchar_t character;
  setcchar(&character, text, attrs, pair, nullptr);
  mvadd_wch(row - 1, col - 1, &character);
}

void CursesTerminal::PlaceCursor(const ScreenModel& screen) {
  int visibility = screen.CursorVisible() ? 1 : 0;
  leaveok(stdscr, visibility == 0 ? TRUE : FALSE);
  if (visibility == 1) move(screen.row - 1, screen.column - 1);
  if (visibility != cursor_visibility_) curs_set(visibility);
  cursor_visibility_ = visibility;
}

// ncurses learns of a new size only while it reads a key; a program that
// only writes would draw for the old one. Ask the terminal here as well.
void CursesTerminal::FollowSize() {
  winsize size;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  if (size.ws_row == LINES && size.ws_col == COLS) return;
  resize_term(size.ws_row, size.ws_col);
  clearok(curscr, TRUE);
  sent_.Forget();
}

void CursesTerminal::Draw(const ScreenModel& screen, bool may_wait) {
  FollowSize();
  if (!LargeEnough() && (!may_wait || !WaitForRoom())) return;
  for (int row = 1; row <= kScreenRows; ++row) {
    int first = 0, last = 0;
    if (!sent_.TakeRow(screen, row, first, last)) continue;
    for (int col = first; col <= last; ++col) DrawCell(col, row, sent_.At(col, row));
  }
  PlaceCursor(screen);
  refresh();
}

// A screen smaller than the PC's cannot show it: ask for a larger one and
// wait until the terminal is resized, then draw everything anew. Keys typed
// meanwhile are dropped; Ctrl-C and a request to end stop the wait (false)
// and are kept for the next look.
bool CursesTerminal::WaitForRoom() {
  while (!LargeEnough()) {
    AskForRoom();
    for (int key = kNoInput; key != kResizedKey;) {
      if (BreakWaiting() || EndAsked()) return false;
      key = ReadInput();
      if (key == kBreakKey) break_pending_ = true;
    }
  }
  erase();
  clearok(curscr, TRUE);
  sent_.Forget();
  return true;
}

void CursesTerminal::AskForRoom() {
  erase();
  curs_set(0);
  cursor_visibility_ = 0;
  leaveok(stdscr, TRUE);
  char size[64];
  std::snprintf(size, sizeof size, "Please make the terminal at least %dx%d (it is now %dx%d),",
                kScreenColumns, kScreenRows, COLS, LINES);
  move(0, 0);
  PrintWrapped(size);
  if (getcurx(stdscr) > 0) move(getcury(stdscr) + 1, 0);
  PrintWrapped("or press Ctrl-C to leave without saving.");
  refresh();
}

// One look at the input, as long as ncurses' timeout lets it wait: a key,
// kNoKey for input that makes none (yet), kNoInput or kResizedKey.
int CursesTerminal::ReadInput() {
  int ch = getch();
  if (ch == ERR) {
    if (InputGone()) HangUp();
    return kNoInput;
  }
  if (ch == KEY_RESIZE) {
    clearok(curscr, TRUE);
    sent_.Forget();
    return kResizedKey;
  }
  if (ch >= KEY_MIN) {
    decoder_.Interrupt();
    return PcKeyFromCurses(KEY_CODE_YES, static_cast<wint_t>(ch));
  }
  return decoder_.Take(static_cast<unsigned char>(ch));
}

bool CursesTerminal::TakeBreak() {
  bool signalled = host_signals::TakeBreak();
  bool typed = break_pending_ || signalled;
  break_pending_ = false;
  return typed;
}

int CursesTerminal::NextKey() {
  for (;;) {
    // A Ctrl-C typed after other keys still leaves at once.
    int stop = LookForBreak();
    if (stop != kNoKey) return stop;
    int key = ahead_.Next();
    if (key != kNoKey) return key;
    key = ReadInput();
    if (key == kNoInput)
      decoder_.Interrupt();  // the rest of a character would have come by now
    else if (key != kNoKey)
      return key;
  }
}

// Raw mode delivers Ctrl-C as a byte among the others: read what is there
// without waiting, and keep the other keys for NextKey.
int CursesTerminal::LookForBreak() {
  if (EndAsked()) return kEndKey;
  if (TakeBreak()) return kBreakKey;
  timeout(0);
  int key;
  while ((key = ReadInput()) != kNoInput && key != kBreakKey)
    if (key != kNoKey) ahead_.Keep(key);  // given when a key is next asked for
  timeout(kWakeUpMs);
  return key == kBreakKey ? kBreakKey : kNoKey;
}

void CursesTerminal::Sleep(unsigned milliseconds) {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (BreakWaiting()) return;
    int stop = LookForBreak();
    if (stop == kBreakKey) break_pending_ = true;  // for the next look
    if (stop != kNoKey) return;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return;
    poll(nullptr, 0, static_cast<int>(left.count() < 20 ? left.count() : 20));
  }
}

void CursesTerminal::Sound(unsigned hertz) {
  if (hertz != 0 && !sounding_) beep();
  sounding_ = hertz != 0;
}

// SIGTERM or SIGHUP asks the program to end with 128 and its number; a
// hang-up that took the terminal away ends it here and now.
bool CursesTerminal::EndAsked() {
  int sig = host_signals::EndRequested();
  if (sig == 0) return false;
  if (sig == SIGHUP && InputGone()) HangUp();
  end_code_ = 128 + sig;
  return true;
}

// The terminal has gone away: nothing can be shown any more, and writing to
// it could block, so only the modes are put back.
void CursesTerminal::HangUp() {
  if (have_modes_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes_);
  _exit(128 + SIGHUP);
}

void CursesTerminal::End(const ScreenModel& screen, int exit_code, const char* message) {
  Draw(screen, false);
  endwin();
  // Without an alternate screen the program's screen is still there: start
  // afresh so the rows below are not shown twice.
  if (TerminfoString("smcup") == nullptr) EmitTerminfo(TerminfoString("clear"));
  PrintFinalScreen(screen, utf8_, palette_);
  std::fflush(stdout);
  // The final screen shows the message; on the same terminal once is enough.
  if (message != nullptr && !SameTerminal(STDOUT_FILENO, STDERR_FILENO)) {
    char text[kMessageTextSize];
    TextForTerminal(message, CharsetFor(utf8_), text, sizeof text);
    std::fprintf(stderr, "%s\n", text);
  }
  std::exit(exit_code);
}

}  // namespace

Terminal* OpenCursesTerminal() {
  static CursesTerminal terminal;
  return terminal.Open() ? &terminal : nullptr;
}
