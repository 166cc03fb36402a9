// ShortString: a length-prefixed string of bytes of the code page in force
// (437 or 865) with a fixed maximum, as the door's files and screens use
// them. A value that might be longer than the maximum is never cut
// silently: the assignment says what happens (see below). Appending past the maximum keeps only what fits. The
// bytes are always followed by a NUL so that a ShortString can be handed on
// as a C string.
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

  // A text that always fits converts by itself: a literal of at most Max
  // characters, or a ShortString whose maximum is no greater. Anything that
  // might not fit says what is to happen: Assign tells whether it fitted,
  // AssignCut keeps the first Max characters on purpose.
  ShortString() = default;
  template <int N>
    requires(N - 1 <= Max)
  ShortString(const char (&s)[N]) {  // NOLINT: literals convert
    Store(s, CountOf(s));
  }
  template <int Other>
    requires(Other <= Max)
  ShortString(const ShortString<Other>& s) {  // NOLINT: widening is safe
    Store(s.text, s.length);
  }
  template <int N>
    requires(N - 1 <= Max)
  ShortString& operator=(const char (&s)[N]) {
    Store(s, CountOf(s));
    return *this;
  }
  template <int Other>
    requires(Other <= Max)
  ShortString& operator=(const ShortString<Other>& s) {
    Store(s.text, s.length);
    return *this;
  }

  // The whole text, or, when it is longer than Max, its first Max characters
  // and false.
  [[nodiscard]] bool Assign(const char* s, int n) {
    Store(s, n);
    return n <= Max;
  }
  [[nodiscard]] bool Assign(const char* s) { return Assign(s, CountOf(s)); }
  template <int Other>
  [[nodiscard]] bool Assign(const ShortString<Other>& s) {
    return Assign(s.text, s.length);
  }
  // Where a value is meant to be cut to its first Max characters.
  void AssignCut(const char* s, int n) { Store(s, n); }
  void AssignCut(const char* s) { Store(s, CountOf(s)); }
  template <int Other>
  void AssignCut(const ShortString<Other>& s) {
    Store(s.text, s.length);
  }

  void Clear() { length = 0; text[0] = 0; }
  // Keeps the first n characters.
  void Truncate(int n) {
    if (n < length) Store(text, n);
  }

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
  bool operator==(const char* s) const {
    ShortString<255> other;
    other.AssignCut(s);
    return *this == other;
  }

 private:
  void Store(const char* s, int n) {
    if (n > Max) n = Max;
    if (n < 0) n = 0;
    for (int i = 0; i < n; ++i) text[i] = s[i];
    length = static_cast<uint8_t>(n);
    text[n] = 0;
  }
  static int CountOf(const char* s) {
    int n = 0;
    while (s[n] != 0 && n < 255) ++n;
    return n;
  }
};

#endif  // TOLVANE_PLATFORM_SHORT_STRING_H_
