// Key decoding on any bytes a terminal or a pipe can deliver, in a UTF-8 and
// in an ASCII locale: every key is one the console knows (a code page 437
// byte, an extended key, Ctrl-C or a refused character), Ctrl-C is never
// swallowed by the bytes before it, and a return is always a line end. The
// first byte chooses the locale; in the rest, 0xFF 0xFF stands for a pause
// in the input, and every four bytes are also tried as an ncurses key code.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/posix/terminals.h"

namespace {

bool KnownKey(int key) {
  return (key >= 0 && key <= 0xFF) || (key >= kExtendedKey && key <= kExtendedKey + 0xFF) ||
         key == kBreakKey || key == kRefusedKey || key == kNoKey;
}

[[noreturn]] void Broken(const char* what, int key, size_t at) {
  std::fprintf(stderr, "%s: key %d at byte %zu\n", what, key, at);
  std::abort();
}

void DecodeBytes(const uint8_t* data, size_t size) {
  LocaleKeyDecoder decoder;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF && i + 1 < size && data[i + 1] == 0xFF) {
      decoder.Interrupt();
      ++i;
      continue;
    }
    int key = decoder.Take(data[i]);
    if (!KnownKey(key)) Broken("unknown key", key, i);
    if (data[i] == 3 && key != kBreakKey) Broken("Ctrl-C swallowed", key, i);
    if (data[i] == '\r' && key != 13) Broken("return is no line end", key, i);
  }
}

void DecodeCursesCodes(const uint8_t* data, size_t size) {
  for (size_t i = 0; i + 4 <= size; i += 4) {
    uint32_t code;
    std::memcpy(&code, data + i, sizeof code);
    for (int status : {OK, KEY_CODE_YES, ERR}) {
      int key = PcKeyFromCurses(status, static_cast<wint_t>(code));
      if (!KnownKey(key)) Broken("unknown curses key", key, i);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::setlocale(LC_CTYPE, (data[0] & 1) != 0 ? "C" : "C.UTF-8");
  DecodeBytes(data + 1, size - 1);
  DecodeCursesCodes(data + 1, size - 1);
  return 0;
}
