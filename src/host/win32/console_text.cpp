// The console's side of text on the Windows host: the character a cell
// shows, writing bytes out to a file or a pipe, and telling a console from
// them.
#include "host/win32/windows_api.h"

#include "platform/code_page.h"
#include "host/win32/terminals.h"

wchar_t CellCharacter(Cell cell) {
  return ShowsNothing(cell) ? L' ' : static_cast<wchar_t>(code_page::ToUnicode(cell.glyph));
}

bool WriteAll(HANDLE out, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    DWORD n = 0;
    if (!WriteFile(out, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &n, nullptr)) return false;
    if (n == 0) {
      SetLastError(ERROR_HANDLE_DISK_FULL);
      return false;
    }
    done += n;
  }
  return true;
}

bool WriteLine(HANDLE out, const char* line) {
  char text[kMessageTextSize];
  TextForTerminal(line, Charset::kUtf8, text, sizeof text);
  return WriteAll(out, std::string(text) + "\r\n");
}

bool IsConsole(HANDLE handle) {
  DWORD mode;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}
