// Messages put together from pieces: numbers, and a message too long for
// its buffer cut with "..." at its end.
#include "host/common/message.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Message, PiecesNumbersAndACutEnd) {
  Message message("line ");
  message.AddNumber(0).Add(", ").AddNumber(-32768).Add(' ').Add("abc", 2);
  EXPECT_STREQ(message.Text(), "line 0, -32768 ab");
  Message other;
  EXPECT_TRUE(other.Empty());
  other.Add(message);
  EXPECT_EQ(other.Length(), message.Length());
  std::string long_text(2000, 'x');
  other.Add(long_text.c_str());
  std::string text = other.Text();
  EXPECT_EQ(text.size(), 1023u);
  EXPECT_EQ(text.substr(0, 17), "line 0, -32768 ab");
  EXPECT_EQ(text.substr(text.size() - 4), "x...");
  other.Clear();
  EXPECT_STREQ(other.Text(), "");
}

}  // namespace
