// The setup dialog behind menu key C: asks the BBS details and the game
// settings, makes the category directory and copies the archive into it.
// The answers stay in memory; X at the menu writes them.
#ifndef TOLVANE_UTILS_SETUP_DIALOG_H_
#define TOLVANE_UTILS_SETUP_DIALOG_H_

void SetupDialog();
void AskBbsDetails();
void AskGameSettings();
// Blanks rows 6 to 23, the dialog's work area, below the header.
void ClearWorkArea();

#endif  // TOLVANE_UTILS_SETUP_DIALOG_H_
