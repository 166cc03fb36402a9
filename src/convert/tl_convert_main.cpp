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
      "Moves a first-release Tolvane door installation into the release 1.1\n"
      "layout: category files, catalogue and word total go to CATEGORY."};
  return RunProgram(argc, argv, info, Convert);
}
