// TL-CONVERT, which moves a first-release Tolvane installation into the
// release 1.1 layout.
#include "platform/program.h"

namespace {
void Convert() {}
}  // namespace

int main(int argc, char** argv) {
  static const ProgramInfo info = {
      "tl-convert",
      "Moves a first-release Tolvane door installation into the release 1.1\n"
      "layout: category files, catalogue and word total go to CATEGORY."};
  return RunProgram(argc, argv, info, Convert);
}
