// What the layout conversion's tests share: a first-release installation
// in a door, the screen read back, and a fixture that runs the conversion.
#ifndef TOLVANE_CONVERT_CONVERT_LAYOUT_TEST_H_
#define TOLVANE_CONVERT_CONVERT_LAYOUT_TEST_H_

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/convert_layout.h"
#include "convert/convert_screen.h"
#include "fake_terminal.h"
#include "temp_door.h"

namespace convert_layout_test {

inline const std::string kSquare = "\xFE";
inline const std::string kFirstReleaseSettings = "10\r\n5\r\nY\r\n";
// Three catalogue records with stray bytes behind the names, as the first
// release left them.
inline const std::string kCatalogue = std::string("\x0C" "CATEGORY.001", 13) +
                                      std::string("\x0C" "CATEGORY.002", 13) +
                                      std::string("\x0C" "CATEGORY.005", 13);
inline const std::string kWordTotal = "408\r\n";

// Category file n: a few 102-byte records of bytes that a text copy would
// spoil (NUL, CR, LF and the end-of-text mark 26 among them).
inline std::string CategoryBytes(int n, size_t size = 0) {
  if (size == 0) size = static_cast<size_t>(n % 3 + 1) * 102;
  std::string bytes;
  for (size_t i = 0; i < size; ++i) bytes += static_cast<char>((i * 13 + static_cast<size_t>(n)) & 0xFF);
  return bytes;
}

inline std::string CategoryName(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "CATEGORY.%03d", n);
  return name;
}

// A first-release installation: settings, catalogue, word total and the
// category files numbered, all in the door's directory.
inline void PutFirstRelease(const TempDoor& door, const std::vector<int>& categories = {1, 2, 5}) {
  door.Put("TOLVANE.CFG", kFirstReleaseSettings);
  door.Put("TOLVANE.CAT", kCatalogue);
  door.Put("TOLVANE.SIZ", kWordTotal);
  for (int n : categories) door.Put(CategoryName(n), CategoryBytes(n));
}

// The first-release files that PutFirstRelease makes and a conversion moves.
inline const std::vector<std::string> kOriginals = {"TOLVANE.CAT", "TOLVANE.SIZ", "CATEGORY.001",
                                             "CATEGORY.002", "CATEGORY.005"};

inline std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// The rows that show something from row `first` on, trimmed, up to the
// next blank row.
inline std::string RowsFrom(int first) {
  std::string text;
  for (int row = first; row <= 25; ++row) {
    std::string shown = RowText(row);
    shown.erase(shown.find_last_not_of(' ') + 1);
    if (shown.empty() && !text.empty()) break;
    if (!shown.empty()) text += (text.empty() ? "" : "\n") + shown;
  }
  return text;
}

struct Convert : ::testing::Test {
  FakeTerminal terminal;

  // The exit code: ConvertLayout's result, or that of a program ended on
  // the way. What an ended program left set ends with it, as it does with
  // a process: a copy meter still on would blank its row in the next test
  // that copies a file.
  int Run() {
    try {
      return ConvertLayout();
    } catch (const ProgramEnded& end) {
      EndCopyMeter();
      return end.exit_code;
    }
  }

  // Runs the conversion on a first release in a door whose path it must
  // refuse: exit code 1, nothing made or changed. Gives the first twelve
  // rows, for what the refusal says.
  std::string RefusedBeforeAnyChange(const TempDoor& door) {
    PutFirstRelease(door);
    auto before = door.Snapshot();
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(door.Snapshot(), before);
    EXPECT_FALSE(door.Exists("CATEGORY"));
    std::string screen;
    for (int row = 1; row <= 12; ++row) screen += RowText(row);
    return screen;
  }
};

}  // namespace convert_layout_test

#endif  // TOLVANE_CONVERT_CONVERT_LAYOUT_TEST_H_
