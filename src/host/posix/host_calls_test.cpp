// Tests of the counted host calls that the DOS services' own tests lean on
// to make one chosen system call fail.
#include "host/posix/host_calls.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

namespace host {
namespace {

namespace fs = std::filesystem;

class HostCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/host_calls_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    CountCalls();
  }
  void TearDown() override {
    CountCalls();
    fs::remove_all(dir_);
  }
  std::string dir_;
};

// Calls of every kind share one count; the planned call fails once, with
// the error asked for, and the calls around it do their work.
TEST_F(HostCallsTest, FailsThePlannedCallOnceAndNoOther) {
  struct stat info;
  ASSERT_EQ(Stat(dir_.c_str(), &info), 0);
  FailCall(3, EIO);  // counted from here: the third call after the first
  const std::string file = dir_ + "/file";
  int fd = Open(file.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(Write(fd, "ab", 2), 2);
  errno = 0;
  EXPECT_EQ(Fstat(fd, &info), -1);
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(Fstat(fd, &info), 0);
  EXPECT_EQ(info.st_size, 2);
  EXPECT_EQ(Close(fd), 0);
  EXPECT_EQ(CallsCounted(), 6);

  FailCall(1, ENOSPC);
  CountCalls();  // starting the count afresh drops what was planned
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Stat(file.c_str(), &info), 0) << "call " << i + 1;
  EXPECT_EQ(CallsCounted(), 10);
}

// Whichever way a close fails, the descriptor is gone: a caller that tells
// of the failure leaks nothing.
TEST_F(HostCallsTest, AFailedCloseStillReleasesTheDescriptor) {
  int fd = Open("/dev/null", O_RDONLY);
  ASSERT_GE(fd, 0);
  FailCall(1, EIO);
  errno = 0;
  EXPECT_EQ(Close(fd), -1);
  EXPECT_EQ(errno, EIO);
  errno = 0;
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
  EXPECT_EQ(errno, EBADF);
}

// The end of a directory (null, errno 0) is told from a failure to read it
// (null, errno set), whatever errno held before.
TEST_F(HostCallsTest, ReadDirTellsTheEndFromAFailure) {
  fs::create_directory(dir_ + "/entry");
  DIR* d = OpenDir(dir_.c_str());
  ASSERT_NE(d, nullptr);
  FailCall(1, EIO);
  errno = 0;
  EXPECT_EQ(ReadDir(d), nullptr);
  EXPECT_EQ(errno, EIO);
  std::set<std::string> names;
  for (;;) {
    errno = ENOENT;
    const dirent* e = ReadDir(d);
    if (e == nullptr) break;
    names.insert(e->d_name);
  }
  EXPECT_EQ(errno, 0);
  EXPECT_EQ(names, (std::set<std::string>{".", "..", "entry"}));
  CloseDir(d);
}

}  // namespace
}  // namespace host
