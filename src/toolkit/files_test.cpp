// The existence test, the block copy and whole-file rewriting, on real files.
#include "toolkit/files.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "fake_terminal.h"
#include "temp_door.h"

namespace {

TEST(FileExists, AnyKindOfEntryAndWildcards) {
  TempDoor door;
  door.Put("tolvane.cfg", "x");
  door.Put("CATEGORY.01", "x");
  door.MakeDir("CATEGORY");
  struct Case {
    const char* name;
    bool exists;
  };
  const Case cases[] = {
      {"TOLVANE.CFG", true},   {"tolvane.cfg", true},   {"TOLVANE.CTL", false},
      {"CATEGORY", true},      {"*.CFG", true},         {"CATEGORY.0??", true},
      {"*.*", true},           {"*.ARJ", false},        {"C:\\DOOR\\TOLVANE.CFG", true},
      {"C:\\NOWHERE\\X", false}, {"Q:\\X", false},      {"", false},
  };
  for (const Case& c : cases) {
    FileName name;
    name.AssignCut(c.name);
    EXPECT_EQ(FileExists(name), c.exists) << c.name;
  }
}

TEST(CopyFile, CopiesWholeFilesOfEverySize) {
  for (size_t size : {0u, 1u, 2047u, 2048u, 5000u}) {
    TempDoor door;
    std::string bytes;
    for (size_t i = 0; i < size; ++i) bytes += static_cast<char>(i * 7 + 1);
    door.Put("SOURCE.DAT", bytes);
    EXPECT_EQ(CopyFile("SOURCE.DAT", "TARGET.DAT"), CopyDone) << size;
    EXPECT_EQ(door.Get("TARGET.DAT"), bytes) << size;
  }
}

TEST(CopyFile, ReplacesALongerTargetWhole) {
  TempDoor door;
  door.Put("NEW.DAT", "short");
  door.Put("OLD.DAT", std::string(5000, 'o'));
  EXPECT_EQ(CopyFile("NEW.DAT", "OLD.DAT"), CopyDone);
  EXPECT_EQ(door.Get("OLD.DAT"), "short");
}

TEST(CopyFile, FailuresAndWhatTheyLeave) {
  TempDoor door;
  door.Put("SOURCE.DAT", "data");
  door.Put("TARGET.DAT", "kept");
  door.Put("LOCKED.DAT", "locked");
  door.MakeReadOnly("LOCKED.DAT");
  door.MakeDir("SUB");
  EXPECT_EQ(CopyFile("SOURCE.DAT", "SOURCE.DAT"), CopySameName);
  EXPECT_EQ(door.Get("SOURCE.DAT"), "data");
  EXPECT_EQ(CopyFile("MISSING.DAT", "TARGET.DAT"), CopyNoSource);
  EXPECT_EQ(door.Get("TARGET.DAT"), "kept");
  EXPECT_EQ(CopyFile("LOCKED.DAT", "COPY.DAT"), CopyNoSource) << "read-only source";
  EXPECT_EQ(CopyFile("SUB", "COPY.DAT"), CopyNoSource) << "a directory";
  EXPECT_FALSE(door.Exists("COPY.DAT"));
  EXPECT_EQ(CopyFile("SOURCE.DAT", "NOWHERE\\TARGET.DAT"), CopyNoTarget);
  EXPECT_EQ(CopyFile("SOURCE.DAT", "LOCKED.DAT"), CopyNoTarget);
}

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

TEST(WholeFile, ReplacesTheEntryInAnyCaseAndLeavesNoTemporary) {
  TempDoor door;
  FakeTerminal terminal;
  door.Put("tolvane.cfg", "old contents that are longer\r\n");
  WholeFile file;
  BeginWholeFile(file, "TOLVANE.CFG");
  WriteWholeFile(file, "new", 3);
  FinishWholeFile(file);
  EXPECT_EQ(door.Get("tolvane.cfg"), "new");
  EXPECT_FALSE(door.Exists("TOLVANE.CFG")) << "no second entry in upper case";
  EXPECT_TRUE(door.Temporaries().empty());
}

TEST(WholeFile, ReadOnlyFileEndsTheProgramNamingIt) {
  TempDoor door;
  FakeTerminal terminal;
  door.Put("TOLVANE.CTL", "keep");
  door.MakeReadOnly("TOLVANE.CTL");
  WholeFile file;
  try {
    BeginWholeFile(file, "TOLVANE.CTL");
    WriteWholeFile(file, "new", 3);
    FinishWholeFile(file);
    FAIL() << "a read-only file must refuse";
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.exit_code, 1);
    EXPECT_EQ(end.message, "Cannot write C:\\DOOR\\TOLVANE.CTL: access denied.");
  }
  EXPECT_EQ(door.Get("TOLVANE.CTL"), "keep");
  EXPECT_TRUE(door.Temporaries().empty());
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
