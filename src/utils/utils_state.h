// Program-wide state of TL-UTILS, shared by the menu and its actions. It
// lives for the whole run; nothing is allocated per action.
#ifndef TOLVANE_UTILS_UTILS_STATE_H_
#define TOLVANE_UTILS_UTILS_STATE_H_

#include "formats/config_files.h"
#include "platform/dos.h"
#include "platform/short_string.h"

extern GameSettings Settings;
extern ControlLines Control;
// The setup dialog has run in this run: X writes both configuration files.
extern bool ConfiguredThisRun;
// Drive and directory current at start-up, "C:\DOOR" ("C:\" at a root),
// whole: the door is held and returned to by it, whatever its length.
extern dos::Path StartDirectory;
// The catalogue's scan found the name typed.
extern bool DuplicateFound;
// Why TOLVANE.CFG could not be used on this menu pass; empty when it could
// (or when there is none).
extern ShortString<255> SettingsProblem;
// What kept the last action from its work, shown on the next menu pass only.
extern ShortString<255> MenuNotice;

#endif  // TOLVANE_UTILS_UTILS_STATE_H_
