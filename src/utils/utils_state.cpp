// Program-wide state of TL-UTILS.
#include "utils/utils_state.h"

GameSettings Settings;
ControlLines Control;
bool ConfiguredThisRun = false;
ShortString<80> StartDirectory;
bool DuplicateFound = false;
ShortString<80> SettingsProblem;
ShortString<80> MenuNotice;
