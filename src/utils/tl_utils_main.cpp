// TL-UTILS, the sysop's setup utility for the Tolvane door.
#include "platform/program.h"
#include "utils/door_check.h"
#include "utils/door_repairs.h"
#include "utils/main_menu.h"

int main(int argc, char** argv) {
  // Each entry gives a command name, its argument's name (null when it takes none), a description
  // and a handler taking that argument as a C string; check and recount ignore it, while
  // RemoveFromCatalogue receives NAME.
  static const ProgramFunction functions[] = {
      {"check", nullptr, "tells what is wrong with the door, and how to mend it",
       [](const char*) { return CheckDoor(); }},
      {"recount", nullptr, "rewrites TOLVANE.SIZ as the sum of the catalogued files' words",
       [](const char*) { return RecountDoor(); }},
      {"remove", "NAME", "takes NAME out of TOLVANE.CAT and its words out of TOLVANE.SIZ",
       RemoveFromCatalogue},
  };
  // The count 3 given after the command table must stay equal to the number of entries in
  // functions; static storage keeps both alive for the whole run.
  static const ProgramInfo info = {
      "tl-utils",
      "The Tolvane door's setup utility. Start it in the door's directory: it\n"
      "shows the original's menu and writes the files the DOS door reads.\n",
      "  C  set up the door: the sysop, the BBS, its COM port, the game settings\n"
      "  A  add category files (word lists) to the catalogue, TOLVANE.CAT, and\n"
      "     their words to the word total, TOLVANE.SIZ\n"
      "  R  reset the game: erase the players' files (after a question)\n"
      "  X  leave; saves TOLVANE.CTL and TOLVANE.CFG when C was used in this run\n"
      "  Ctrl-C leaves at once and saves nothing.\n",
      "Exit codes: 0 done, or the door checked is whole; 1 a failure, or a problem\n"
      "found; 2 a wrong command line; 255 Ctrl-C",
      functions,
      3,
  };
  // RunUtilities goes to RunProgram beside the command table, and whatever code RunProgram returns
  // becomes the process's exit code.
  return RunProgram(argc, argv, info, RunUtilities);
}
