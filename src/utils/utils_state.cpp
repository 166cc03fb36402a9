// Program-wide state of TL-UTILS.
#include "utils/utils_state.h"

GameSettings Settings;
ControlLines Control;
// Starts false: X writes no configuration file until the setup dialog has run.
bool ConfiguredThisRun = false;
dos::Path StartDirectory;
bool DuplicateFound = false;
ShortString<255> SettingsProblem;
ShortString<255> MenuNotice;
