// TL-CONVERT, which moves a first-release Tolvane installation into the
// release 1.1 layout.
#include "convert/convert_layout.h"
#include "platform/console.h"
#include "platform/program.h"
#include "toolkit/screen.h"

namespace {

// The video adapter is found before ConvertLayout writes anything to the screen; its result is
// handed to Halt.
void Convert() {
  DetectVideoAdapter();
  Halt(ConvertLayout());
}

}  // namespace

int main(int argc, char** argv) {
  // These texts tell the user the exit codes 0, 1, 2 and 255 and the four steps; they hold only
  // while ConvertLayout and RunProgram keep to them.
  static const ProgramInfo info = {
      "tl-convert",
      "The Tolvane door's upgrade converter. Start it in the directory of a\n"
      "first-release door: it moves the door into the release 1.1 layout and\n"
      "asks nothing.\n",
      "  1. reads TOLVANE.CFG and makes sure each original may be erased\n"
      "  2. makes CATEGORY, copies TOLVANE.CAT, TOLVANE.SIZ and CATEGORY.001 to\n"
      "     CATEGORY.060 into it, and reads each copy back\n"
      "  3. when every copy is whole, adds CATEGORY to TOLVANE.CFG as line 4\n"
      "  4. erases the originals it copied\n"
      "A copy that fails stops it: nothing is erased, TOLVANE.CFG is unchanged.\n"
      "A door whose TOLVANE.CFG names CATEGORY already has the originals still\n"
      "beside it moved the same way. Ctrl-C leaves at once until step 4.\n",
      "Exit codes: 0 converted, or nothing to do (no TOLVANE.CFG, or the door\n"
      "is at release 1.1); 1 refused or failed, named with its file and reason;\n"
      "2 a wrong command line; 255 Ctrl-C",
  };
  // RunProgram is given the texts and Convert, and its result is the program's exit status.
  return RunProgram(argc, argv, info, Convert);
}
