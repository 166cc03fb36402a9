// Short ways for tests to go through the DOS services: a whole file written
// or read, and the current directory, each call checked on the way.
#ifndef TOLVANE_TESTS_DOS_CALLS_H_
#define TOLVANE_TESTS_DOS_CALLS_H_

#include <gtest/gtest.h>

#include <string>

#include "platform/dos.h"

namespace dos_calls {

// Creates (or empties) the file and writes the text into it.
inline void WriteDos(const char* name, const std::string& text) {
  dos::Handle handle;
  ASSERT_EQ(dos::Create(name, handle), dos::kOk) << name;
  uint16_t moved = 0;
  ASSERT_EQ(dos::Write(handle, text.data(), static_cast<uint16_t>(text.size()), moved), dos::kOk);
  EXPECT_EQ(moved, text.size());
  ASSERT_EQ(dos::Close(handle), dos::kOk);
}

// The file's first 256 bytes at most.
inline std::string ReadDos(const char* name) {
  dos::Handle handle;
  EXPECT_EQ(dos::Open(name, dos::Access::kRead, handle), dos::kOk) << name;
  char buffer[256];
  uint16_t moved = 0;
  EXPECT_EQ(dos::Read(handle, buffer, sizeof buffer, moved), dos::kOk);
  EXPECT_EQ(dos::Close(handle), dos::kOk);
  return std::string(buffer, moved);
}

inline std::string CurrentDirectory() {
  dos::Path path;
  EXPECT_EQ(dos::GetCurrentDirectory(path), dos::kOk);
  return path.CStr();
}

}  // namespace dos_calls

#endif  // TOLVANE_TESTS_DOS_CALLS_H_
