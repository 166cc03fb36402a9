// The existence test, the block copy and whole-file rewriting, on any disk
// (files_posix_test.cpp has what needs POSIX itself).
#include "toolkit/files.h"

#include <gtest/gtest.h>

#include "fake_terminal.h"
#include "temp_door.h"

namespace {

// Each name goes through FileExists, which ends the program when looking fails, so the cases for a
// missing directory, the drive Q: and the empty name pass only if those answers count as absent. A
// directory counts as an entry, wildcards match, and a lower-case name finds the upper-case file.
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
    // AssignCut fits each literal into the FileName.
    name.AssignCut(c.name);
    EXPECT_EQ(FileExists(name), c.exists) << c.name;
  }
}

TEST(CopyFile, CopiesWholeFilesOfEverySize) {
  // The sizes straddle CopyBlockSize (2048): empty, one byte, one short of a block, exactly one
  // block (ended by a zero-length read), and 5000 = two blocks plus 904 bytes.
  for (size_t size : {0u, 1u, 2047u, 2048u, 5000u}) {
    TempDoor door;
    std::string bytes;
    // Bytes of i * 7 + 1 vary from one position to the next, so a block written twice or out of
    // place shows in the comparison.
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
  // The copy takes the target's place through a temporary file, so none of the old 5000 bytes
  // remain after "short".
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
  // The source is opened for reading and writing, so a read-only source fails to open just as a
  // directory does, and both give CopyNoSource.
  EXPECT_EQ(CopyFile("LOCKED.DAT", "COPY.DAT"), CopyNoSource) << "read-only source";
  EXPECT_EQ(CopyFile("SUB", "COPY.DAT"), CopyNoSource) << "a directory";
  EXPECT_FALSE(door.Exists("COPY.DAT"));
  // A missing directory NOWHERE makes creating the temporary file fail, and the read-only target
  // refuses ReplaceFile: both give CopyNoTarget.
  EXPECT_EQ(CopyFile("SOURCE.DAT", "NOWHERE\\TARGET.DAT"), CopyNoTarget);
  EXPECT_EQ(CopyFile("SOURCE.DAT", "LOCKED.DAT"), CopyNoTarget);
}

// The file exists as "tolvane.cfg" and is rewritten as "TOLVANE.CFG"; the replacement must keep
// the one existing entry, in its own spelling.
TEST(WholeFile, ReplacesTheEntryInAnyCaseAndLeavesNoTemporary) {
  TempDoor door;
  FakeTerminal terminal;
  door.Put("tolvane.cfg", "old contents that are longer\r\n");
  WholeFile file;
  BeginWholeFile(file, "TOLVANE.CFG");
  WriteWholeFile(file, "new", 3);
  FinishWholeFile(file);
  EXPECT_EQ(door.Get("tolvane.cfg"), "new");
  EXPECT_EQ(door.Entries(), std::set<std::string>{"tolvane.cfg"}) << "no second entry in upper case";
  EXPECT_TRUE(door.Temporaries().empty());
}

TEST(WholeFile, ReadOnlyFileEndsTheProgramNamingIt) {
  TempDoor door;
  FakeTerminal terminal;
  door.Put("TOLVANE.CTL", "keep");
  door.MakeReadOnly("TOLVANE.CTL");
  WholeFile file;
  try {
    // CheckReplaceable stops this at the start with access denied; the write and the commit then
    // do nothing, and FinishWholeFile ends the program with the current directory put before the
    // relative name.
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

}  // namespace
