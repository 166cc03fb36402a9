// UTF-8 decoded byte by byte, and host text made the code page's bytes for
// messages.
#include "host/common/utf8.h"

#include "platform/code_page.h"

Utf8Decoder::Step Utf8Decoder::Take(uint8_t byte, char32_t& character) {
  if (missing_ > 0) {
    if (byte < low_ || byte > high_) {
      missing_ = 0;
      return kBroken;
    }
    partial_ = (partial_ << 6) | (byte & 0x3F);
    low_ = 0x80;
    high_ = 0xBF;
    if (--missing_ > 0) return kMore;
    character = partial_;
    return kCharacter;
  }
  if (byte < 0x80) {
    character = byte;
    return kCharacter;
  }
  // The lead bytes, each with the range its first continuation byte must
  // lie in, so that no character has two forms.
  low_ = 0x80;
  high_ = 0xBF;
  if (byte >= 0xC2 && byte <= 0xDF) {
    missing_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    missing_ = 2;
    if (byte == 0xE0) low_ = 0xA0;
    if (byte == 0xED) high_ = 0x9F;  // no surrogates
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    missing_ = 3;
    if (byte == 0xF0) low_ = 0x90;
    if (byte == 0xF4) high_ = 0x8F;  // nothing past U+10FFFF
  } else {
    return kBroken;
  }
  partial_ = byte & (0x3F >> missing_);
  return kMore;
}

void Utf8ToCodePage(const char* utf8, char* out, int size) {
  Utf8Decoder decoder;
  int n = 0;
  auto put = [&](uint8_t byte) {
    if (n < size - 1) out[n++] = static_cast<char>(byte);
  };
  for (const char* p = utf8; *p != 0;) {
    bool begun = decoder.Begun();
    char32_t character = 0;
    Utf8Decoder::Step step = decoder.Take(static_cast<uint8_t>(*p), character);
    if (step == Utf8Decoder::kBroken) {
      put('?');
      if (begun) continue;  // the byte that broke it is taken again
    } else if (step == Utf8Decoder::kCharacter) {
      uint8_t byte = '?';
      if (!code_page::FromUnicode(character, byte) || byte < 0x20) byte = '?';
      put(byte);
    }
    ++p;
  }
  if (decoder.Begun()) put('?');
  if (size > 0) out[n] = 0;
}
