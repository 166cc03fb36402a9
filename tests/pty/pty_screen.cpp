// A program in a pseudo-terminal, its output fed into a libvterm screen.
#include "pty_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <map>

// The process's own environment, which Environment copies as the starting point for the program's.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Gives the milliseconds until the deadline, or 0 once it has passed. Callers treat 0 as "time is
// up" and can pass any other value straight to poll as a timeout.
int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The program's environment: the test's, the defaults, then the options.
std::vector<std::string> Environment(const std::vector<std::string>& changes) {
  // A map, so a later setting replaces an earlier one of the same name and the result comes out
  // sorted by name. For example, the changes {"TERM=vt100", "HOME"} override TERM and drop HOME.
  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    size_t eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  // Cleared so that the test runner's own locale, colour and size settings cannot reach the
  // program. The size then comes only from the terminal.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "NO_COLOR", "LINES", "COLUMNS"}) env.erase(name);
  env["TERM"] = "xterm-256color";
  env["LANG"] = "C.UTF-8";
  // The changes are applied last and in order, so a later change to the same name wins.
  for (const std::string& change : changes) {
    size_t eq = change.find('=');
    if (eq == std::string::npos)
      env.erase(change);
    else
      env[change.substr(0, eq)] = change.substr(eq + 1);
  }
  std::vector<std::string> out;
  for (const auto& [name, value] : env) out.push_back(name + "=" + value);
  return out;
}

// Builds the null-terminated array that execve wants. The pointers point into the strings'
// buffers, so the strings must outlive the array and keep their size.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Encodes one code point as 1 to 4 UTF-8 bytes. For example, 0xE9 is below 0x800, so it gives
// 0xC0|(0xE9>>6) = 0xC3 and then 0x80|(0xE9&0x3F) = 0xA9.
void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Returns -1 for the default colour of the given side and the palette index for an indexed colour.
int ColourIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;  // a direct RGB colour; the programs never send one
}

}  // namespace

// libvterm's callbacks, with access to the screen they report to.
struct PtyCallbacks {
  // Only cursor visibility is recorded, for CursorVisible(). Every property gets 1 back.
  static int TermProp(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<PtyScreen*>(user)->cursor_visible_ = value->boolean != 0;
    return 1;
  }
  static int Bell(void* user) {
    // Counted for bells().
    ++static_cast<PtyScreen*>(user)->bells_;
    return 1;
  }
  // Answers the terminal gives (to status queries) go back to the program.
  static void Output(const char* bytes, size_t length, void* user) {
    // The write result is ignored. After HangUp has set master_ to -1, the replies are dropped.
    auto* screen = static_cast<PtyScreen*>(user);
    if (screen->master_ >= 0) {
      ssize_t written = write(screen->master_, bytes, length);
      (void)written;
    }
  }
};

PtyScreen::PtyScreen() = default;

// A program that still runs is killed and reaped before the descriptors and libvterm are freed.
PtyScreen::~PtyScreen() {
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  if (vterm_ != nullptr) vterm_free(vterm_);
}

bool PtyScreen::Start(const std::string& program, const Options& options) {
  columns_ = options.columns;
  rows_ = options.rows;
  winsize size = {};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  // openpty creates both ends with the window size already set, so the program sees columns_ by
  // rows_ from its first size query.
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return false;
  // Close-on-exec keeps these descriptors out of the program. login_tty gives it the slave as its
  // standard streams instead.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);

  std::vector<std::string> args = {program};
  args.insert(args.end(), options.args.begin(), options.args.end());
  // argv and envp are built before fork, so the child only resets signals and limits and sets up
  // the terminal before execve.
  std::vector<std::string> env = Environment(options.env);
  std::vector<char*> argv = Pointers(args), envp = Pointers(env);

  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    sigset_t none;
    sigemptyset(&none);
    // The child clears the signal mask it inherited from the test process, so signals such as
    // SIGWINCH or those sent by Kill reach the program.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    rlimit no_core = {0, 0};  // a test that crashes the program leaves no core
    setrlimit(RLIMIT_CORE, &no_core);
    // A failure here exits 127, the same as a failed execve. Start still returns true, and the
    // test sees 127 through WaitExit.
    if (login_tty(slave_) != 0) _exit(127);
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(127);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }

  // The parent side: a libvterm screen of the same size as the pseudo-terminal.
  vterm_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_enable_altscreen(screen_, 1);
  // One callback table is shared by every PtyScreen. Each object passes itself as the user
  // pointer, which is why the callbacks cast user back to PtyScreen.
  static VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c = {};
    c.settermprop = PtyCallbacks::TermProp;
    c.bell = PtyCallbacks::Bell;
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_output_set_callback(vterm_, PtyCallbacks::Output, this);
  // The reset comes after the callbacks are installed, so any property change it reports reaches
  // them.
  vterm_screen_reset(screen_, 1);
  return true;
}

// Writes in a loop, because write may take only part of the keys. EINTR is retried. Any other
// failure, or a zero write, stops without a report, and nothing is sent after HangUp.
void PtyScreen::Type(const std::string& keys) {
  size_t done = 0;
  while (master_ >= 0 && done < keys.size()) {
    ssize_t n = write(master_, keys.data() + done, keys.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

// libvterm 0.1 puts the character that follows a REP (repeat the last
// character, which ncurses sends for runs of ASCII) one cell too far when
// the run ends in the last column but one. REP is expanded here instead.
void PtyScreen::Feed(const char* bytes, size_t length) {
  // output_ keeps every raw byte, with REP not expanded. held_ also carries over an incomplete
  // escape from the previous call.
  output_.append(bytes, length);
  held_.append(bytes, length);
  std::string out;
  size_t i = 0;
  while (i < held_.size()) {
    char c = held_[i];
    if (c != '\x1b') {
      // Remembers the last printable ASCII byte as REP's target. A control byte, or any byte of a
      // UTF-8 sequence, clears it, so a REP after one of those is passed on unexpanded.
      last_graphic_ = c >= 0x20 && c < 0x7F ? c : 0;
      out += c;
      ++i;
      continue;
    }
    // A lone ESC at the end of the buffer stays in held_.
    if (i + 1 >= held_.size()) break;  // the rest comes with the next read
    size_t end = i + 1;
    // For a CSI, the loop skips parameter and intermediate bytes up to the final byte in 0x40 to
    // 0x7E.
    if (held_[end] == '[') {
      ++end;
      while (end < held_.size() && (held_[end] < 0x40 || held_[end] > 0x7E)) ++end;
      // An unfinished CSI stays whole in held_ until the next Feed.
      if (end >= held_.size()) break;
      if (held_[end] == 'b' && last_graphic_ != 0) {
        // For example, "x" followed by ESC [ 5 b gives five more 'x'. ESC [ b parses as 0 and
        // counts as 1.
        int count = std::atoi(held_.substr(i + 2, end - i - 2).c_str());
        out.append(static_cast<size_t>(count > 0 ? count : 1), last_graphic_);
        i = end + 1;
        continue;
      }
    } else {
      // For a non-CSI escape, only the ESC byte is copied here. The bytes after it go through the
      // loop again as ordinary bytes.
      end = i;  // other escapes pass as they are
    }
    out.append(held_, i, end + 1 - i);
    // Any escape passed through clears the REP target. A REP that follows a cursor movement
    // therefore goes to libvterm as it is.
    last_graphic_ = 0;
    i = end + 1;
  }
  // The bytes consumed are dropped, so held_ keeps only an escape that is not yet complete.
  held_.erase(0, i);
  vterm_input_write(vterm_, out.data(), out.size());
}

// Waits up to timeout_ms only for the first chunk. After that it polls with 0, draining only what
// is already there. It returns whether anything was read, and an error or end of input ends the
// draining.
bool PtyScreen::Pump(int timeout_ms) {
  if (master_ < 0) return false;
  bool got = false;
  for (;;) {
    pollfd fd = {master_, POLLIN, 0};
    int ready = poll(&fd, 1, got ? 0 : timeout_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (fd.revents & POLLIN) == 0) return got;
    char buffer[65536];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return got;
    Feed(buffer, static_cast<size_t>(n));
    got = true;
  }
}

// pred is checked before any reading, so a condition that already holds returns at once. exited_
// is set only by WaitExit, so silence alone ends this wait early only after WaitExit has seen the
// exit.
bool PtyScreen::WaitFor(const std::function<bool(const PtyScreen&)>& pred, int timeout_ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!pred(*this)) {
    int left = MillisecondsLeft(deadline);
    if (left == 0) return pred(*this);
    if (!Pump(left) && exited_) return pred(*this);
  }
  return true;
}

bool PtyScreen::WaitForText(int col, int row, const std::string& text, int timeout_ms) {
  return WaitFor(
      [&](const PtyScreen& s) {
        std::string line = s.Row(row);
        // Columns to byte offsets: count characters, not UTF-8 bytes.
        size_t offset = 0;
        // Each step moves past one character: its lead byte plus any 10xxxxxx continuation bytes.
        // For example, in "é ab" at column 3, the offset goes 0 to 2 (é is two bytes) and then to
        // 3, which is 'a'.
        for (int c = 1; c < col && offset < line.size(); ++c) {
          ++offset;
          while (offset < line.size() && (line[offset] & 0xC0) == 0x80) ++offset;
        }
        return line.compare(offset, text.size(), text) == 0;
      },
      timeout_ms);
}

bool PtyScreen::WaitForTextAnywhere(const std::string& text, int timeout_ms) {
  // Text joins the rows with line feeds, so a text that would continue across the end of a row is
  // not found.
  return WaitFor([&](const PtyScreen& s) { return s.Text().find(text) != std::string::npos; },
                 timeout_ms);
}

// Each round waits at most quiet_ms. A round that gets nothing means quiet_ms of silence, unless
// the deadline shortened that round. For example, with quiet_ms 200 and 150 ms left, an empty
// round returns false.
bool PtyScreen::WaitForQuiet(int quiet_ms, int timeout_ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    int left = MillisecondsLeft(deadline);
    if (left == 0) return false;
    if (!Pump(left < quiet_ms ? left : quiet_ms)) return left >= quiet_ms;
  }
}

bool PtyScreen::WaitExit(int timeout_ms, int& status) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  // A descriptor that becomes readable when the process ends (Linux 5.3).
  int process = exited_ ? -1 : static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  while (!exited_) {
    // status_ keeps the reaped status, so later calls return it without calling waitpid again.
    if (waitpid(pid_, &status_, WNOHANG) == pid_) {
      exited_ = true;
      break;
    }
    int left = MillisecondsLeft(deadline);
    if (left == 0) break;
    pollfd fds[2] = {{master_, POLLIN, 0}, {process, POLLIN, 0}};
    // Output is read while waiting, so a program writing a lot is not held up by a full terminal
    // buffer. The poll also wakes when the process ends.
    if (poll(fds, 2, process >= 0 ? left : (left < 10 ? left : 10)) > 0 &&
        (fds[0].revents & POLLIN) != 0)
      Pump(0);
  }
  if (process >= 0) close(process);
  // After the program ends, whatever it left in the terminal is read, so the screen shows its last
  // output.
  while (Pump(0)) {
  }
  // On a timeout, status gets whatever status_ held, which is 0 if the program was never reaped.
  status = status_;
  return exited_;
}

void PtyScreen::Kill(int signal) {
  // Nothing is sent once the program has been reaped, because its pid may have been reused.
  if (pid_ > 0 && !exited_) kill(pid_, signal);
}

// Both the libvterm screen and the pseudo-terminal take the new size. Row, Text and RowCells use
// the new columns_ and rows_ from then on.
void PtyScreen::Resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  winsize size = {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  vterm_set_size(vterm_, rows, columns);
  ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH
}

void PtyScreen::HangUp() {
  if (master_ >= 0) close(master_);
  // With master_ at -1, Type, Pump and the Output callback do nothing afterwards.
  master_ = -1;
}

PtyScreen::CellInfo PtyScreen::Cell(int col, int row) const {
  CellInfo info;
  VTermScreenCell cell;
  // The 1-based arguments become libvterm's 0-based position. When libvterm cannot give the cell,
  // the default CellInfo comes back with empty text.
  VTermPos pos = {row - 1, col - 1};
  if (vterm_screen_get_cell(screen_, pos, &cell) == 0) return info;
  // A cell holds a base character plus combining ones, ended by 0. Entries of (uint32_t)-1 add no
  // text, so such a cell reads as a blank.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
    if (cell.chars[i] != static_cast<uint32_t>(-1)) AppendUtf8(info.text, cell.chars[i]);
  if (info.text.empty()) info.text = " ";
  info.fg = ColourIndex(cell.fg, true);
  info.bg = ColourIndex(cell.bg, false);
  info.bold = cell.attrs.bold != 0;
  info.reverse = cell.attrs.reverse != 0;
  return info;
}

std::vector<PtyScreen::CellInfo> PtyScreen::RowCells(int row) const {
  std::vector<CellInfo> cells;
  for (int col = 1; col <= columns_; ++col) cells.push_back(Cell(col, row));
  return cells;
}

std::string PtyScreen::Row(int row) const {
  std::string text;
  for (int col = 1; col <= columns_; ++col) text += Cell(col, row).text;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string PtyScreen::Text() const {
  std::string text;
  for (int row = 1; row <= rows_; ++row) text += Row(row) + "\n";
  return text;
}

int PtyScreen::CursorColumn() const {
  VTermPos pos;
  // libvterm counts from 0, and the result is made 1-based.
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return pos.col + 1;
}

int PtyScreen::CursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return pos.row + 1;
}

bool PtyScreen::SlaveModes(termios& modes) const {
  // Reads the terminal's current modes through the slave descriptor that this object keeps open.
  return slave_ >= 0 && tcgetattr(slave_, &modes) == 0;
}
