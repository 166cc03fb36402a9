// The names of the temporary files, made and read back.
#include "host/common/temporary_names.h"

namespace {

constexpr char kPrefix[] = "~TL";
constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The value of a base-36 digit; -1 for any other character.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string Base36(unsigned long value, int digits) {
  std::string text(static_cast<size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value /= 36) text[i] = kDigits[value % 36];
  return text;
}

std::string TemporaryName(unsigned long maker, unsigned count) {
  return kPrefix + Base36(maker, 5) + ".$" + Base36(count, 2);
}

unsigned long MakerOf(const std::string& name) {
  if (name.size() != 12 || name.compare(0, 3, kPrefix) != 0 || name.compare(8, 2, ".$") != 0)
    return 0;
  unsigned long maker = 0;
  for (int i = 3; i < 8; ++i) {
    int digit = DigitValue(name[i]);
    if (digit < 0) return 0;
    maker = maker * 36 + static_cast<unsigned long>(digit);
  }
  return maker;
}

dos::Path TemporaryPath(const dos::Path& directory, const std::string& temporary) {
  dos::Path path = directory;
  if (path.text[path.length - 1] != '\\') path.Append('\\');
  path.Append(temporary.c_str());
  return path;
}
