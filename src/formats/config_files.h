// TOLVANE.CTL, the door control file, and TOLVANE.CFG, the game settings:
// their contents and the operations that write and read them in the
// current directory.
#ifndef TOLVANE_FORMATS_CONFIG_FILES_H_
#define TOLVANE_FORMATS_CONFIG_FILES_H_

#include <cstdint>

#include "platform/short_string.h"

using Line80 = ShortString<80>;

struct GameSettings {
  int16_t WordsPerDay = 0;
  int16_t PointLoss = 0;
  char ShowWord = 'N';
  Line80 CategoryDirectory;
};

// The six keyword lines of TOLVANE.CTL that the setup dialog builds, each a
// whole line: keyword, one blank, answer (or "MONO" / ";MONO").
struct ControlLines {
  Line80 SysopFirst;
  Line80 SysopLast;
  Line80 BbsName;
  Line80 BbsType;
  Line80 ComPort;
  Line80 Mono;
};

// What a reader found. kUnreadable: the file could not be opened or read;
// kBadNumber: line `line` holds no whole number from -32768 to 32767.
struct SettingsStatus {
  enum Code : uint8_t { kRead, kUnreadable, kBadNumber } code = kRead;
  uint8_t line = 0;
  int dos_error = 0;
  bool ok() const { return code == kRead; }
};

void WriteControlFile(const ControlLines& lines);
void WriteSettingsFile(const GameSettings& settings);
// Writes TOLVANE.CTL and TOLVANE.CFG together: both are replaced or
// neither. Should TOLVANE.CFG fail after TOLVANE.CTL was replaced, the old
// TOLVANE.CTL is put back. A failure ends the program with a message naming
// the file and the reason.
void SaveConfiguration(const ControlLines& lines, const GameSettings& settings);

// Both readers replace the fields they read only when the whole read
// succeeded; on a failure the settings stay as they were.
SettingsStatus ReadSettingsFile(GameSettings& settings);
SettingsStatus ReadFirstReleaseSettings(GameSettings& settings);

// "TOLVANE.CFG line 2 holds no whole number from -32768 to 32767" and the
// like, for the screen.
void DescribeSettingsStatus(const SettingsStatus& status, ShortString<80>& text);

#endif  // TOLVANE_FORMATS_CONFIG_FILES_H_
