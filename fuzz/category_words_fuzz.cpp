// Category files counted by the name a sysop types: any name of up to 12
// characters (wildcards, paths, drive letters, control characters) against
// a door holding a category file, one in lower case and a directory, with
// now and then one of the host's system calls failing. A name that holds a
// wildcard or names the directory counts nothing; the category file counts
// its whole 102-byte records.
#include <sys/stat.h>

#include <string>

#include "formats/category_files.h"
#include "fuzz_door.h"

namespace {

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  uint8_t which = input.Byte(), error = input.Byte();
  size_t length = input.Byte() * 256u + input.Byte();
  std::string typed = input.Until('\n');
  const std::string& door = fuzz::FreshDoor();
  fuzz::PutFile("WORDS.TL", std::string(length, 'w'));
  fuzz::PutFile("small.tl", std::string(3 * kCategoryRecordSize + 1, 's'));
  mkdir((door + "/SUB").c_str(), 0755);
  fuzz::PutFile("SUB/INNER.TL", std::string(kCategoryRecordSize, 'i'));

  ShortString<12> name;
  name.AssignCut(typed.data(), static_cast<int>(typed.size()));
  std::string asked = Upper(std::string(name.text, name.length));
  CategoryCount count;
  fuzz::PlanFailure(which, error);
  if (!fuzz::Returns([&] { count = CountCategoryWords(name); })) return 0;
  if (fuzz::OpenHandles() != 0) fuzz::Broken("CountCategoryWords left a handle open");
  bool counted = count.error == dos::kOk && !count.too_many;
  int16_t words = count.words;
  if (counted && words < 0) fuzz::Broken("a negative word count");
  if (counted && asked.find_first_of("*?") != std::string::npos)
    fuzz::Broken("a wildcard name was counted");
  if (counted && (asked == "SUB" || asked == ".")) fuzz::Broken("a directory was counted");
  if (which >= 128) return 0;
  int16_t expected = asked == "WORDS.TL" ? static_cast<int16_t>(length / kCategoryRecordSize)
                     : asked == "SMALL.TL" ? 3
                     : asked == "SUB\\INNER.TL" ? 1
                                                : -1;
  if (expected >= 0 && (!counted || words != expected)) fuzz::Broken("a category file was miscounted");
  return 0;
}
