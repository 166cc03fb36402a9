// Typed characters as the keys of a PC keyboard, the same on every host
// that takes keys as characters (a terminal's bytes or a console's events),
// and the rules for keys typed as bytes.
#ifndef TOLVANE_HOST_COMMON_PC_KEYS_H_
#define TOLVANE_HOST_COMMON_PC_KEYS_H_

#include <cstdint>

#include "platform/terminal.h"

// The PC key for a typed character: its byte in the code page in force, 13
// for a line end, 8 for Backspace, kBreakKey for Ctrl-C, a control key's own
// code; kRefusedKey for any other character the code page cannot hold as text,
// kNoKey for NUL, the C1 controls and what is no character at all.
int PcKeyFromCharacter(char32_t ch);

// A line feed right after a return is no second key: the same line end, as
// files of keys and terminals send it.
class LineEnds {
 public:
  // False for the line feed that follows a return.
  bool Counts(uint8_t byte) {
    bool second = after_return_ && byte == '\n';
    after_return_ = byte == '\r';
    return !second;
  }
  // Input paused, or a function key came between: a line feed is a line
  // end of its own.
  void Forget() { after_return_ = false; }

 private:
  bool after_return_ = false;
};

// Keys from typed bytes in a character set that Characters decodes byte by
// byte (as Utf8Decoder does). A character of several bytes is put together
// byte by byte; a byte that cannot go on with the bytes before it drops
// them and is taken afresh, so a broken character never swallows the key
// after it, Ctrl-C least of all.
template <typename Characters>
class KeyDecoder {
 public:
  // The key the byte completes; kNoKey while a character is incomplete and
  // for bytes that are no character.
  int Take(uint8_t byte) { return line_ends_.Counts(byte) ? Decode(byte) : kNoKey; }
  // Input paused, or a function key came between: an incomplete character
  // will not be completed, and a line feed is a line end of its own.
  void Interrupt() {
    characters_.Reset();
    line_ends_.Forget();
  }

 private:
  int Decode(uint8_t byte) {
    bool begun = characters_.Begun();
    char32_t character = 0;
    switch (characters_.Take(byte, character)) {
      case Characters::kCharacter: return PcKeyFromCharacter(character);
      case Characters::kMore: return kNoKey;
      case Characters::kBroken: break;
    }
    return begun ? Decode(byte) : kNoKey;
  }

  Characters characters_;
  LineEnds line_ends_;
};

// What a terminal took from its input while it looked for Ctrl-C, kept for
// NextKey in order: keys typed ahead (up to Size of them; more are
// dropped) and a new size of the display, which is given first.
template <int Size>
class KeysAhead {
 public:
  void Keep(int key) {
    if (key == kResizedKey) resized_ = true;
    else if (count_ < Size) keys_[(first_ + count_++) % Size] = key;
  }
  // The next key kept, a new size first; kNoKey when none is.
  int Next() {
    if (resized_) {
      resized_ = false;
      return kResizedKey;
    }
    if (count_ == 0) return kNoKey;
    int key = keys_[first_];
    first_ = (first_ + 1) % Size;
    --count_;
    return key;
  }
  void Clear() {
    count_ = 0;
    resized_ = false;
  }

 private:
  int keys_[Size] = {};
  int first_ = 0, count_ = 0;
  bool resized_ = false;
};

#endif  // TOLVANE_HOST_COMMON_PC_KEYS_H_
