// The names of the temporary files, made and read back.
#include "host/common/temporary_names.h"

namespace {

// The value of a base-36 digit; -1 for any other character.
int DigitValue(char c) {
  // Only upper-case letters count, so "~TL000yA.$00" is no temporary name.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return -1;
}

}  // namespace

void PutBase36(char* out, unsigned long value, int digits) {
  // Fills from the right, dividing by 36 each step, so digits above the count asked for are lost.
  // 1234 = 34·36 + 10 gives "000YA".
  for (int i = digits - 1; i >= 0; --i, value /= 36)
    out[i] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[value % 36];
}

TemporaryName MakeTemporaryName(unsigned long maker, unsigned count, char kind) {
  // Bytes 3–7 hold the maker, 8 is the dot, 9 is the kind, and 10–11 hold the count.
  char name[] = "~TLmaker.knn";
  PutBase36(name + 3, maker, 5);
  name[9] = kind;
  PutBase36(name + 10, count, 2);
  return TemporaryName(name);
}

bool IsTemporaryName(const char* name, unsigned long& maker) {
  // The first 12 bytes are checked for a NUL before name[12] is read, so a short name is never
  // read past its end.
  for (int i = 0; i < 12; ++i)
    if (name[i] == 0) return false;
  // Only the '$' kind is taken, so a 'B' name is refused.
  if (name[12] != 0 || name[0] != '~' || name[1] != 'T' || name[2] != 'L' || name[8] != '.' ||
      name[9] != '$' || DigitValue(name[10]) < 0 || DigitValue(name[11]) < 0)
    return false;
  maker = 0;
  for (int i = 3; i < 8; ++i) {
    int digit = DigitValue(name[i]);
    if (digit < 0) return false;
    maker = maker * 36 + static_cast<unsigned long>(digit);
  }
  return true;
}

dos::Path TemporaryPath(const dos::Path& directory, const char* temporary) {
  dos::Path path = directory;
  // A backslash is added only when the directory lacks one, so "C:\" gives "C:\~TL…". The
  // directory must not be empty, since its last byte is read.
  if (path.text[path.length - 1] != '\\') path.Append('\\');
  path.Append(temporary);
  return path;
}
