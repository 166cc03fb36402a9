// A message for the sysop put together from words, numbers and host paths,
// in a fixed buffer of its own: long enough for two long paths, and what
// would pass its end is cut with "..." in its place.
#ifndef TOLVANE_HOST_COMMON_MESSAGE_H_
#define TOLVANE_HOST_COMMON_MESSAGE_H_

class Message {
 public:
  Message() = default;
  explicit Message(const char* text) { Add(text); }

  Message& Add(const char* text);
  Message& Add(const char* text, int length);
  Message& Add(char c);
  Message& AddNumber(long number);
  // Text of another message.
  Message& Add(const Message& other) { return Add(other.Text()); }

  const char* Text() const { return text_; }
  int Length() const { return length_; }
  bool Empty() const { return length_ == 0; }
  void Clear();

 private:
  static constexpr int kMax = 1023;
  char text_[kMax + 1] = {};
  int length_ = 0;
};

#endif  // TOLVANE_HOST_COMMON_MESSAGE_H_
