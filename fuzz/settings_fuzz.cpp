// TOLVANE.CFG as the door and both tools read it: any bytes, with now and
// then one of the host's system calls failing. A reader must return a status
// or end the program with a message; it must not leave a handle open, must
// leave the settings alone when it fails, and what it read must be written
// back so that it reads the same again.
#include <cstring>

#include "formats/config_files.h"
#include "fuzz_door.h"

namespace {

GameSettings Marked() {
  GameSettings settings;
  settings.WordsPerDay = 1234;
  settings.PointLoss = -4321;
  settings.ShowWord = '?';
  settings.CategoryDirectory = "C:\\UNTOUCHED";
  return settings;
}

bool Same(const GameSettings& a, const GameSettings& b) {
  return a.WordsPerDay == b.WordsPerDay && a.PointLoss == b.PointLoss &&
         a.ShowWord == b.ShowWord && a.CategoryDirectory == b.CategoryDirectory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  uint8_t which = input.Byte(), error = input.Byte();
  fuzz::FreshDoor();
  fuzz::PutFile("TOLVANE.CFG", input.Rest());

  GameSettings current = Marked();
  SettingsStatus status;
  fuzz::PlanFailure(which, error);
  bool returned = fuzz::Returns([&] { status = ReadSettingsFile(current); });
  if (!returned) return 0;
  if (fuzz::OpenHandles() != 0) fuzz::Broken("ReadSettingsFile left a handle open");
  if (!status.ok() && !Same(current, Marked())) fuzz::Broken("a failed read changed the settings");
  if (status.ok() && current.CategoryDirectory.length > Line80::kMax)
    fuzz::Broken("the category directory is longer than its line");
  ShortString<255> text;
  DescribeSettingsStatus(status, text);
  if (!status.ok() && text.length <= 11) fuzz::Broken("a refusal says nothing of why");

  // What was read is written and read back the same. A Ctrl-Z answer is the
  // DOS end-of-text mark and ends the file for everything behind it.
  if (!status.ok() || current.ShowWord == 26) return 0;
  if (!fuzz::Returns([&] { WriteSettingsFile(current); })) fuzz::Broken("TOLVANE.CFG could not be written");
  GameSettings again = Marked();
  if (!fuzz::Returns([&] { status = ReadSettingsFile(again); }) || !status.ok())
    fuzz::Broken("TOLVANE.CFG as written cannot be read");
  if (!Same(again, current)) fuzz::Broken("TOLVANE.CFG reads differently once written");
  return 0;
}
