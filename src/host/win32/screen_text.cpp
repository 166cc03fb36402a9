// The last screen as lines of text, and writing bytes out, for the end of
// the program on the Windows host.
#include "host/win32/windows_api.h"

#include "platform/cp437.h"
#include "host/win32/terminals.h"

// A cell shows nothing when its glyph is a space, 0 or 0xFF, or when its foreground and background
// colours are the same.
bool ShowsNothing(Cell cell) {
  uint8_t g = cell.glyph;
  return g == ' ' || g == 0 || g == 0xFF || cell.Foreground() == cell.Background();
}

// Counts back from the last column past cells that show nothing, so a blank row gives 0.
int TrimmedLength(const ScreenModel& screen, int row) {
  int length = kScreenColumns;
  while (length > 0 && ShowsNothing(screen.At(length, row))) --length;
  return length;
}

// Rows below the cursor count only if they show something; the cursor's row stays if the cursor
// has moved past column 1 or the row has text. For example, with the cursor at row 5, column 1,
// and rows 5 to the last blank, this gives 4.
int LastRowToKeep(const ScreenModel& screen) {
  for (int row = kScreenRows; row > screen.row; --row)
    if (TrimmedLength(screen, row) > 0) return row;
  if (screen.column > 1 || TrimmedLength(screen, screen.row) > 0) return screen.row;
  return screen.row - 1;
}

wchar_t CellCharacter(Cell cell) {
  return ShowsNothing(cell) ? L' ' : static_cast<wchar_t>(cp437::ToUnicode(cell.glyph));
}

std::string RowAsUtf8(const ScreenModel& screen, int row) {
  std::string text;
  int length = TrimmedLength(screen, row);
  for (int col = 1; col <= length; ++col) {
    Cell cell = screen.At(col, row);
    char bytes[4];
    // A cell that shows nothing adds one space; any other adds the byte count that cp437::ToUtf8
    // gives for its glyph.
    text.append(ShowsNothing(cell) ? " " : bytes, ShowsNothing(cell) ? 1 : cp437::ToUtf8(cell.glyph, bytes));
  }
  return text;
}

std::string Utf8Of(const char* cp437_text) {
  std::string text;
  for (const char* p = cp437_text; *p != 0; ++p) {
    char bytes[4];
    text.append(bytes, cp437::ToUtf8(static_cast<uint8_t>(*p), bytes));
  }
  return text;
}

// Loops because WriteFile may take fewer bytes than asked; a failed or zero-byte write stops the
// loop.
void WriteAll(HANDLE out, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    DWORD n = 0;
    if (!WriteFile(out, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &n, nullptr) || n == 0)
      return;
    done += n;
  }
}

bool IsConsole(HANDLE handle) {
  DWORD mode;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}
