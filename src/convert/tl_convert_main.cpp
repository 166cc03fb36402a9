// TL-CONVERT, which moves a first-release Tolvane installation into the
// release 1.1 layout.
#include "convert/convert_layout.h"
#include "platform/console.h"
#include "platform/program.h"
#include "toolkit/screen.h"

namespace {

void Convert() {
  DetectVideoAdapter();
  Halt(ConvertLayout());
}

}  // namespace

int main(int argc, char** argv) {
  static const ProgramInfo info = {
      "tl-convert",
      "The Tolvane door's upgrade converter. Start it in the directory of a\n"
      "first-release door: it moves the door into the release 1.1 layout and\n"
      "asks nothing.\n",
      "Steps:\n"
      "  1. reads TOLVANE.CFG and makes sure each original may be erased\n"
      "  2. makes the directory CATEGORY beside it\n"
      "  3. copies TOLVANE.CAT, TOLVANE.SIZ and CATEGORY.001 to CATEGORY.060\n"
      "     into CATEGORY and reads each copy back\n"
      "  4. when every copy is whole, adds CATEGORY's DOS path to TOLVANE.CFG\n"
      "     as its fourth line\n"
      "  5. erases the originals it copied\n"
      "A copy that fails stops the run: nothing is erased and TOLVANE.CFG is\n"
      "unchanged. A door whose TOLVANE.CFG names CATEGORY already (set up\n"
      "first, or a run stopped while it erased) has the originals still\n"
      "beside it moved there the same way; TOLVANE.CFG stays as it is.\n"
      "Ctrl-C leaves at once until the erasing begins.\n"
      "\n"
      "Files in the door's directory: TOLVANE.CFG (the game settings; read,\n"
      "then rewritten), TOLVANE.CAT (the catalogue), TOLVANE.SIZ (the word\n"
      "total) and CATEGORY.001 to CATEGORY.060 (the category files), moved\n"
      "into CATEGORY.\n",
      "Exit codes: 0 converted, or nothing to do (no TOLVANE.CFG, or the door\n"
      "is at release 1.1); 1 refused or failed, named with its file and reason;\n"
      "2 a wrong command line; 255 Ctrl-C; 128+n the signal n.\n"};
  return RunProgram(argc, argv, info, Convert);
}
