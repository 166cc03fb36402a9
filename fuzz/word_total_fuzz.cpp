// TOLVANE.SIZ, the word total, as the catalogue screen reads it: any bytes,
// or a file that cannot be opened, with now and then one of the host's
// system calls failing. An invalid total reads as 0; a valid one is written
// back and reads the same again.
#include <sys/stat.h>

#include "formats/category_files.h"
#include "fuzz_door.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  uint8_t which = input.Byte(), error = input.Byte(), shape = input.Byte();
  const std::string& door = fuzz::FreshDoor();
  // What stands under the name: the file (also in lower case or without
  // read permission), nothing, or a directory.
  switch (shape % 8) {
    case 1: fuzz::PutFile("tolvane.siz", input.Rest()); break;
    case 2: break;
    case 3: mkdir((door + "/TOLVANE.SIZ").c_str(), 0755); break;
    case 4:
      fuzz::PutFile("TOLVANE.SIZ", input.Rest());
      chmod((door + "/TOLVANE.SIZ").c_str(), 0);
      break;
    default: fuzz::PutFile("TOLVANE.SIZ", input.Rest()); break;
  }

  WordTotalStatus status;
  fuzz::PlanFailure(which, error);
  if (!fuzz::Returns([&] { status = ReadWordTotal(); })) return 0;
  if (fuzz::OpenHandles() != 0) fuzz::Broken("ReadWordTotal left a handle open");
  if (!status.valid && status.total != 0) fuzz::Broken("an invalid word total is not 0");
  if (!status.valid || shape % 8 == 3 || shape % 8 == 4) return 0;

  int16_t total = status.total;
  int written = -1;
  if (!fuzz::Returns([&] { written = WriteWordTotal(total); }) || written != dos::kOk)
    fuzz::Broken("TOLVANE.SIZ could not be written");
  if (!fuzz::Returns([&] { status = ReadWordTotal(); }))
    fuzz::Broken("TOLVANE.SIZ as written cannot be read");
  if (!status.valid || status.total != total) fuzz::Broken("TOLVANE.SIZ reads differently once written");
  return 0;
}
