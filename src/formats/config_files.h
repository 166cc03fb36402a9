// TOLVANE.CTL, the door control file, and TOLVANE.CFG, the game settings:
// their contents and the operations that write and read them in the
// current directory.
#ifndef TOLVANE_FORMATS_CONFIG_FILES_H_
#define TOLVANE_FORMATS_CONFIG_FILES_H_

#include <cstdint>

#include "platform/short_string.h"
#include "toolkit/files.h"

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

// What the reader found. kUnreadable: the file could not be opened or read;
// kBadNumber: line `line` holds no whole number from -32768 to 32767;
// kBareLineFeeds: its lines end in LF alone, which the door does not take as
// line ends: door_reads holds what the door reads from it.
struct SettingsStatus {
  enum Code : uint8_t { kRead, kUnreadable, kBadNumber, kBareLineFeeds } code = kRead;
  uint8_t line = 0;
  int dos_error = 0;
  GameSettings door_reads;
  bool ok() const { return code == kRead; }
};

// Writes TOLVANE.CFG whole; a failure ends the program naming the file.
void WriteSettingsFile(const GameSettings& settings);
// Writes TOLVANE.CTL and TOLVANE.CFG in the door's directory, the current
// one, together: both are replaced or neither, also across a kill or a
// power cut (the change is written down in the door's journal first,
// door_journal.h). A failure ends the program with a message naming the
// file and the reason, after putting the old files back.
void SaveConfiguration(const ControlLines& lines, const GameSettings& settings);

// Replaces the four fields only when the whole read succeeded; on a failure
// the settings stay as they were. A first-release file of three lines gives
// an empty CategoryDirectory.
SettingsStatus ReadSettingsFile(GameSettings& settings);

// "TOLVANE.CFG line 2 holds no whole number from -32768 to 32767" and the
// like, for the screen. The advice for LF line ends ends with the setup's
// keys that rewrite the file, kRewriteKeys.
void DescribeSettingsStatus(const SettingsStatus& status, ShortString<255>& text);
inline constexpr char kRewriteKeys[] = "press C, then X";

#endif  // TOLVANE_FORMATS_CONFIG_FILES_H_
