// UTF-8, the hosts' text at the terminal's edge and in host names, decoded
// byte by byte: the one decoder of every host.
#ifndef TOLVANE_HOST_COMMON_UTF8_H_
#define TOLVANE_HOST_COMMON_UTF8_H_

#include <cstdint>

class Utf8Decoder {
 public:
  enum Step : uint8_t { kCharacter, kMore, kBroken };

  // Takes the next byte: kCharacter with the character complete, kMore
  // while one is incomplete, kBroken for a byte that neither goes on with
  // the character begun nor starts one (overlong forms, surrogates and what
  // lies beyond U+10FFFF are none). After kBroken the decoder starts afresh,
  // and a byte that broke a character begun may start one of its own: it is
  // to be taken again.
  Step Take(uint8_t byte, char32_t& character);
  // A character has begun and is not complete.
  bool Begun() const { return missing_ > 0; }
  void Reset() { missing_ = 0; }

 private:
  char32_t partial_ = 0;
  int missing_ = 0;            // continuation bytes still to come
  uint8_t low_ = 0x80, high_ = 0xBF;  // the range of the next continuation byte
};

// UTF-8 text as bytes of the code page in force, for messages: a character
// the code page lacks, a control character and a broken sequence each become '?'. Writes
// at most size - 1 bytes and a NUL.
void Utf8ToCodePage(const char* utf8, char* out, int size);

#endif  // TOLVANE_HOST_COMMON_UTF8_H_
