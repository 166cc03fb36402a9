// TL-UTILS: start-up, the main menu and its one-key dispatch, the reset of
// the players' data (R) and the exit that saves the configuration (X).
#ifndef TOLVANE_UTILS_MAIN_MENU_H_
#define TOLVANE_UTILS_MAIN_MENU_H_

// The whole program after the console is up; ends inside SaveAndFinish.
[[noreturn]] void RunUtilities();

void StartUtilities();
// One pass of the menu loop: draw, load the settings, read and act on a key.
void MenuPass();
void DrawMainMenu();
void LoadGameSettings();
void ResetPlayerData();
// Ends the program, unless another tool keeps the door busy.
void SaveAndFinish();

#endif  // TOLVANE_UTILS_MAIN_MENU_H_
