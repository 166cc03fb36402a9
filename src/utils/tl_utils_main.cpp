// TL-UTILS, the sysop's setup utility for the Tolvane door.
#include "platform/program.h"
#include "utils/main_menu.h"

int main(int argc, char** argv) {
  static const ProgramInfo info = {
      "tl-utils",
      "The Tolvane door's setup utility: configures the door (TOLVANE.CTL and\n"
      "TOLVANE.CFG), catalogues category files and resets the players' data."};
  return RunProgram(argc, argv, info, RunUtilities);
}
