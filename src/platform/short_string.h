// ShortString: a length-prefixed string of code page 437 bytes with a fixed
// maximum, as the door's files and screens use them. Assigning or appending
// past the maximum keeps only what fits, silently. The bytes are always
// followed by a NUL so that a ShortString can be handed on as a C string.
#ifndef TOLVANE_PLATFORM_SHORT_STRING_H_
#define TOLVANE_PLATFORM_SHORT_STRING_H_

#include <cstdint>

// Letters a to z become A to Z; every other byte stays as it is.
constexpr uint8_t UpperCaseLetter(uint8_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

template <int Max>
struct ShortString {
  static_assert(Max > 0 && Max <= 255, "a ShortString holds 1 to 255 bytes");

  uint8_t length = 0;
  char text[Max + 1] = {};

  static constexpr int kMax = Max;

  ShortString() = default;
  ShortString(const char* s) { Assign(s); }  // NOLINT: plain texts convert
  template <int Other>
  ShortString(const ShortString<Other>& s) {  // NOLINT: cutting is the point
    Assign(s.text, s.length);
  }

  ShortString& operator=(const char* s) { Assign(s); return *this; }
  template <int Other>
  ShortString& operator=(const ShortString<Other>& s) {
    Assign(s.text, s.length);
    return *this;
  }

  void Clear() { length = 0; text[0] = 0; }

  void Assign(const char* s, int n) {
    if (n > Max) n = Max;
    if (n < 0) n = 0;
    for (int i = 0; i < n; ++i) text[i] = s[i];
    length = static_cast<uint8_t>(n);
    text[n] = 0;
  }
  void Assign(const char* s) { Assign(s, CountOf(s)); }

  void Append(const char* s, int n) {
    int room = Max - length;
    if (n > room) n = room;
    for (int i = 0; i < n; ++i) text[length + i] = s[i];
    length = static_cast<uint8_t>(length + (n > 0 ? n : 0));
    text[length] = 0;
  }
  void Append(const char* s) { Append(s, CountOf(s)); }
  template <int Other>
  void Append(const ShortString<Other>& s) { Append(s.text, s.length); }
  void Append(char c) { Append(&c, 1); }
  // The number in decimal, a minus sign before a negative one.
  void AppendNumber(long value) {
    char digits[12];
    int n = 0;
    unsigned long magnitude =
        value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
      digits[n++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) Append('-');
    while (n > 0) Append(digits[--n]);
  }

  const char* CStr() const { return text; }
  bool Empty() const { return length == 0; }
  char operator[](int i) const { return text[i]; }

  // Letters a to z become A to Z; every other byte stays as it is.
  void UpperCase() {
    for (int i = 0; i < length; ++i)
      text[i] = static_cast<char>(UpperCaseLetter(static_cast<uint8_t>(text[i])));
  }

  template <int Other>
  bool operator==(const ShortString<Other>& o) const {
    if (length != o.length) return false;
    for (int i = 0; i < length; ++i)
      if (text[i] != o.text[i]) return false;
    return true;
  }
  bool operator==(const char* s) const { return *this == ShortString<255>(s); }

 private:
  static int CountOf(const char* s) {
    int n = 0;
    while (s[n] != 0 && n < 255) ++n;
    return n;
  }
};

#endif  // TOLVANE_PLATFORM_SHORT_STRING_H_
