// TL-UTILS, the sysop's setup utility for the Tolvane door.
#include "platform/program.h"
#include "utils/main_menu.h"

int main(int argc, char** argv) {
  static const ProgramInfo info = {
      "tl-utils",
      "The Tolvane door's setup utility. Start it in the door's directory: it\n"
      "shows the original's menu and writes the files the DOS door reads.\n",
      "Menu keys:\n"
      "  C  set up the door: the sysop's name, the BBS name, software and COM\n"
      "     port, the game settings; makes CATEGORY and copies TLCAT.ARJ there\n"
      "  A  add category files (word lists in the category directory) to the\n"
      "     catalogue, and their words to the word total\n"
      "  R  reset the game: erase the players' files (after a question)\n"
      "  X  leave; saves TOLVANE.CTL and TOLVANE.CFG when C was used in this run\n"
      "  Ctrl-C leaves at once and saves nothing.\n"
      "\n"
      "Files in the door's directory:\n"
      "  TOLVANE.CTL  the door's control file (sysop, BBS, COM port); X writes it\n"
      "  TOLVANE.CFG  the game settings and the category directory; X writes it\n"
      "  TLCAT.ARJ    the category archive; C copies it into CATEGORY\n"
      "  TLSCORE.DAT, TOLVANE.USR, TOLVANE.TIM  the players' files; R erases them\n"
      "and in the category directory (CATEGORY, as TOLVANE.CFG names it):\n"
      "  TOLVANE.CAT  the catalogue of category files; A adds to it\n"
      "  TOLVANE.SIZ  the word total; A rewrites it\n",
      "Exit codes: 0 after X; 1 a failure, named with its file and reason;\n"
      "2 a wrong command line; 255 Ctrl-C; 128+n the signal n.\n"};
  return RunProgram(argc, argv, info, RunUtilities);
}
