// The setup dialog (not yet built: C returns to the menu).
#include "utils/setup_dialog.h"

void SetupDialog() {}
