// A program running in a pseudo-terminal, read back through libvterm: tests
// type keys into it and look at the screen a terminal would show, the bytes
// the program sent and how it ended. All waiting is bounded by deadlines and
// wakes up as soon as output arrives.
#ifndef TOLVANE_TESTS_PTY_SCREEN_H_
#define TOLVANE_TESTS_PTY_SCREEN_H_

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>
#include <vector>

struct VTerm;
struct VTermScreen;

class PtyScreen {
 public:
  struct Options {
    std::vector<std::string> args;  // after the program name
    std::string cwd;                // empty: the test's own
    // "NAME=value" set for the program, "NAME" alone removes it. By default
    // TERM=xterm-256color and LANG=C.UTF-8; LC_ALL, LC_CTYPE, NO_COLOR,
    // LINES and COLUMNS are removed.
    std::vector<std::string> env;
    int columns = 80;
    int rows = 25;
  };

  // What one screen cell shows. Colours are palette indices, -1 for the
  // terminal's default.
  struct CellInfo {
    std::string text;  // UTF-8, " " for an empty cell
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool reverse = false;
  };

  PtyScreen();
  ~PtyScreen();  // kills the program if it still runs
  PtyScreen(const PtyScreen&) = delete;
  PtyScreen& operator=(const PtyScreen&) = delete;

  // Starts the program; false (with errno) when the pseudo-terminal or the
  // process cannot be made. A program that cannot be executed exits 127.
  bool Start(const std::string& program, const Options& options);
  bool Start(const std::string& program) { return Start(program, Options{}); }

  // Sends bytes as typed keys.
  void Type(const std::string& keys);

  // Reads output until pred holds or timeout_ms passes; gives pred's answer.
  bool WaitFor(const std::function<bool(const PtyScreen&)>& pred, int timeout_ms);
  // Waits until the text stands at (col, row), both 1-based.
  bool WaitForText(int col, int row, const std::string& text, int timeout_ms);
  // Waits until some row contains the text.
  bool WaitForTextAnywhere(const std::string& text, int timeout_ms);
  // Reads output until none has come for quiet_ms (at most timeout_ms in all);
  // false when the output did not settle.
  bool WaitForQuiet(int quiet_ms, int timeout_ms);
  // Waits for the program to end, reading its output meanwhile; status as
  // from waitpid.
  bool WaitExit(int timeout_ms, int& status);

  // Sends a signal to the program.
  void Kill(int signal);
  // Changes the terminal's size as a window resize does (SIGWINCH).
  void Resize(int columns, int rows);
  // Closes the terminal's master side, as a dropped connection does.
  void HangUp();

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // The row's text in UTF-8 (1-based), trailing blanks removed.
  std::string Row(int row) const;
  // All rows, each followed by a line feed.
  std::string Text() const;
  CellInfo Cell(int col, int row) const;
  std::vector<CellInfo> RowCells(int row) const;
  bool CursorVisible() const { return cursor_visible_; }
  int CursorColumn() const;  // 1-based
  int CursorRow() const;
  int bells() const { return bells_; }

  size_t bytes_received() const { return output_.size(); }
  // Everything the program wrote to the terminal.
  const std::string& raw_output() const { return output_; }
  // The terminal's modes as the program left them (or has them now).
  bool SlaveModes(termios& modes) const;
  pid_t pid() const { return pid_; }

 private:
  // Reads what is there, waiting up to timeout_ms for the first bytes.
  bool Pump(int timeout_ms);
  void Feed(const char* bytes, size_t length);
  friend struct PtyCallbacks;

  int columns_ = 80;
  int rows_ = 25;
  int master_ = -1;
  int slave_ = -1;  // kept open so that no output is lost when the program ends
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool cursor_visible_ = true;
  int bells_ = 0;
  std::string output_;
  std::string held_;  // an escape sequence not yet complete
  char last_graphic_ = 0;
};

#endif  // TOLVANE_TESTS_PTY_SCREEN_H_
