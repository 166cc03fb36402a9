// The setup dialog behind menu key C: asks the BBS details and the game
// settings, makes the category directory and copies the archive into it.
#ifndef TOLVANE_UTILS_SETUP_DIALOG_H_
#define TOLVANE_UTILS_SETUP_DIALOG_H_

void SetupDialog();

#endif  // TOLVANE_UTILS_SETUP_DIALOG_H_
