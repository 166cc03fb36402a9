// The board's code page under DOS: the one DOS reports as active (DOS 3.3
// and later; CHCP shows it) when the tools take it, else 437. Keys and the
// screen are DOS's bytes either way; the code page says what they stand
// for in the programs' reports.
#include "platform/code_page.h"
#include "host/dos/dos_host.h"

namespace doshost {

void FollowDosCodePage() {
  // Function 66h, get global code page: the active one in BX. DOS before
  // 3.3 knows no such function and leaves BX as it was, 0.
  pc::Registers r;
  r.ax = 0x6601;
  pc::Interrupt<0x21>(r);
  code_page::FollowSystem(r.carry ? 0 : r.bx, "DOS's active code page");
}

}  // namespace doshost
