// Messages put together in a fixed buffer.
#include "host/common/message.h"

Message& Message::Add(const char* text) {
  for (; *text != 0; ++text) Add(*text);
  return *this;
}

Message& Message::Add(const char* text, int length) {
  for (int i = 0; i < length; ++i) Add(text[i]);
  return *this;
}

Message& Message::Add(char c) {
  // While there is room, text_ stays NUL-terminated after each character. Once 1023 are held, more
  // characters add nothing and only rewrite the last three as "...".
  if (length_ < kMax) {
    text_[length_++] = c;
    text_[length_] = 0;
  } else {
    for (int i = kMax - 3; i < kMax; ++i) text_[i] = '.';
  }
  return *this;
}

Message& Message::AddNumber(long number) {
  char digits[24];
  int n = 0;
  // The magnitude is taken unsigned, so the lowest long negates without overflow. Digits come
  // lowest first and are added in reverse: -32768 gives "-32768".
  unsigned long magnitude = number < 0 ? 0UL - static_cast<unsigned long>(number)
                                       : static_cast<unsigned long>(number);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) Add('-');
  while (n > 0) Add(digits[--n]);
  return *this;
}

void Message::Clear() {
  length_ = 0;
  text_[0] = 0;
}
