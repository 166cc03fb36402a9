// The block copy and whole-file rewriting where only POSIX itself makes
// the case: a file size limit in a child process for a full disk, and
// symbolic links.
#include "toolkit/files.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include "fake_terminal.h"
#include "temp_door.h"

namespace {

// A small file size limit makes the second block come through short: the
// target keeps what it held, and nothing of the copy is left.
TEST(CopyFile, ShortCopyLeavesTheTargetAsItWas) {
  TempDoor door;
  door.Put("BIG.DAT", std::string(5000, 'b'));
  door.Put("KEPT.DAT", "earlier copy");
  pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{3000, 3000};
    setrlimit(RLIMIT_FSIZE, &limit);
    int first = CopyFile("BIG.DAT", "SMALL.DAT");
    int second = CopyFile("BIG.DAT", "KEPT.DAT");
    _exit(first == CopyShortWrite && second == CopyShortWrite &&
                  dos::LastError() == dos::kFileTooLarge ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(door.Exists("SMALL.DAT"));
  EXPECT_EQ(door.Get("KEPT.DAT"), "earlier copy");
  EXPECT_TRUE(door.Temporaries().empty());
}

// A copy whose target is its source under another name, or through a
// directory that is the source's own, is refused before anything is opened
// for writing.
TEST(CopyFile, OneFileUnderTwoNamesIsTheSameName) {
  TempDoor door;
  door.Put("CATEGORY.001", "words");
  ASSERT_EQ(symlink(".", door.Path("CATEGORY").c_str()), 0);
  EXPECT_EQ(CopyFile("CATEGORY.001", "CATEGORY\\CATEGORY.001"), CopySameName);
  EXPECT_EQ(CopyFile("CATEGORY.001", "category.001"), CopySameName);
  EXPECT_EQ(door.Get("CATEGORY.001"), "words");
}

// A symbolic link planted at the target's name is replaced, never written
// through.
TEST(CopyFile, NeverWritesThroughALinkAtTheTarget) {
  TempDoor door;
  door.Put("TLCAT.ARJ", "archive");
  door.Put("ELSEWHERE", "precious");
  ASSERT_EQ(symlink(door.Path("ELSEWHERE").c_str(), door.Path("COPY.ARJ").c_str()), 0);
  EXPECT_EQ(CopyFile("TLCAT.ARJ", "COPY.ARJ"), CopyDone);
  EXPECT_EQ(door.Get("ELSEWHERE"), "precious");
  EXPECT_EQ(door.Get("COPY.ARJ"), "archive");
}

TEST(WholeFile, FullDiskKeepsTheOldFile) {
  TempDoor door;
  door.Put("TOLVANE.SIZ", "old\r\n");
  pid_t child = fork();
  if (child == 0) {
    FakeTerminal terminal;
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4, 4};
    setrlimit(RLIMIT_FSIZE, &limit);
    WholeFile file;
    try {
      BeginWholeFile(file, "TOLVANE.SIZ");
      WriteWholeFile(file, "123456", 6);
      FinishWholeFile(file);
    } catch (const ProgramEnded& end) {
      _exit(end.message == "Cannot write C:\\DOOR\\TOLVANE.SIZ: file too large." ? 7 : 8);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_EQ(door.Get("TOLVANE.SIZ"), "old\r\n");
  EXPECT_TRUE(door.Temporaries().empty());
}

}  // namespace
