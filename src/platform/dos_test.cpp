// What the DOS services answer on every disk they run on: the host's own
// files (POSIX, Windows under wine) and the disk in memory. Each test
// starts on a fresh drive C: whose root is the current directory; the
// door's helpers put files in and read them back past the services.
#include "platform/dos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "dos_calls.h"
#include "platform/dos_host.h"
#include "platform/host_faults.h"
#include "temp_door.h"

namespace dos {
namespace {

using dos_calls::CurrentDirectory;
using dos_calls::ReadDos;
using dos_calls::WriteDos;
using Names = std::set<std::string>;

// Fixture for every test here: TearDown resets the host's call counting and closes every handle,
// so a test that stops early leaves neither an open handle nor a planned host failure for the next
// test.
class DosServices : public ::testing::Test {
 protected:
  // TearDown runs even after an ASSERT ends a test midway; the count is reset before
  // CloseAllHandles so that closing the handles cannot be hit by a planned failure that went
  // unused.
  void TearDown() override {
    host::CountCalls();  // no planned failure outlives its test
    CloseAllHandles();
  }

  // Returns the text after the last backslash: "C:\\CATEGORY\\~TLAB12C.$X9" gives "~TLAB12C.$X9".
  // With no backslash, rfind gives npos, npos + 1 wraps to 0 and the whole name comes back, so
  // "DATA.BIN" stays "DATA.BIN".
  static std::string LastComponent(const Path& name) {
    const std::string full = name.CStr();
    return full.substr(full.rfind('\\') + 1);
  }

  // gtest builds a new fixture for each test, so each test gets its own door.
  TempDoor door_{""};
};

// A host file spelt in lower case is found by upper-case and mixed-case DOS names, with or without
// the drive. Rewriting it keeps the host's spelling, and a file made inside the lower-case
// directory gets an upper-case name.
TEST_F(DosServices, FindNamesWithoutCaseAndRewriteTheEntryFound) {
  door_.Put("tolvane.cfg", "old contents");
  door_.MakeDir("category");
  EXPECT_EQ(ReadDos("TOLVANE.CFG"), "old contents");
  EXPECT_EQ(ReadDos("C:\\tolvane.Cfg"), "old contents");
  WriteDos("TOLVANE.CFG", "new");
  WriteDos("CATEGORY\\TOLVANE.CAT", "cat");
  // Entries is a set of host names, so an upper-case twin of tolvane.cfg made by the write would
  // show here as a third name.
  EXPECT_EQ(door_.Entries(), (Names{"category", "tolvane.cfg"}));
  EXPECT_EQ(door_.Get("tolvane.cfg"), "new");
  EXPECT_EQ(door_.Entries("category"), Names{"TOLVANE.CAT"});
}

// Names the services create take upper case on the host whatever case the DOS name used;
// "Category\\sub" still finds the directory just made.
TEST_F(DosServices, MakeNewNamesInUpperCase) {
  WriteDos("new.dat", "x");
  EXPECT_EQ(MakeDirectory("category"), kOk);
  EXPECT_EQ(MakeDirectory("Category\\sub"), kOk);
  EXPECT_EQ(door_.Entries(), (Names{"CATEGORY", "NEW.DAT"}));
  EXPECT_EQ(door_.Entries("CATEGORY"), Names{"SUB"});
}

// MayErase answers as Erase would, without erasing: a read-only file and a
// directory are refused.
TEST_F(DosServices, MayEraseAnswersAsEraseWouldWithoutErasing) {
  door_.Put("PLAIN.TXT", "x");
  door_.Put("LOCKED.TXT", "x");
  door_.MakeReadOnly("LOCKED.TXT");
  door_.MakeDir("SUB");
  EXPECT_EQ(MayErase("PLAIN.TXT"), kOk);
  EXPECT_EQ(MayErase("LOCKED.TXT"), kAccessDenied);
  EXPECT_EQ(MayErase("SUB"), kAccessDenied);
  EXPECT_EQ(MayErase("GONE.TXT"), kFileNotFound);
  // The unchanged set shows that none of the four calls erased anything.
  EXPECT_EQ(door_.Entries(), (Names{"PLAIN.TXT", "LOCKED.TXT", "SUB"}));
}

// One FindFirst call: the name or pattern, the attribute mask, and the code it must return.
struct FindCase {
  const char* name;
  uint8_t mask;
  int code;
};

TEST_F(DosServices, FindFirstMatchesAsDos) {
  door_.Put("CATEGORY.01", "");
  door_.Put("tolvane.cfg", "");
  door_.MakeDir("sub");
  door_.Put("sub/inner.txt", "");
  door_.MakeDir("only/deeper");
  const FindCase cases[] = {
      {"CATEGORY.0??", 0, kOk},
      {"CATEGORY.00?", 0, kNoMoreFiles},
      {"*.*", 0, kOk},
      {"*.CFG", 0, kOk},
      {"*.CTL", 0, kNoMoreFiles},
      {"T?LVANE.CFG", 0, kOk},
      {"tolvane.cfg", 0, kOk},
      {"TOLVANE.CTL", kAnyEntry, kFileNotFound},
      {"SUB", 0, kFileNotFound},  // a directory needs the directory bit
      {"SUB", kAnyEntry, kOk},
      {"SUB", kDirectory, kOk},
      {"ONLY\\*.*", 0, kNoMoreFiles},
      {"ONLY\\*.*", kAnyEntry, kOk},
      {"sub/Inner.txt", 0, kOk},
      {"\\SUB\\*.TXT", 0, kOk},
      {"MISSING\\*.*", kAnyEntry, kPathNotFound},
      {"MISSING\\X.TXT", kAnyEntry, kPathNotFound},
      {"TOLVANE.CFG\\X", kAnyEntry, kPathNotFound},
      {"S*\\INNER.TXT", kAnyEntry, kPathNotFound},  // wildcards only in the last component
      {"\\", kAnyEntry, kFileNotFound},
      {"E:\\X", kAnyEntry, kInvalidDrive},
      {"", kAnyEntry, kFileNotFound},
  };
  // The mask is printed as int because a uint8_t would stream as a character.
  for (const FindCase& c : cases)
    EXPECT_EQ(FindFirst(c.name, c.mask), c.code) << c.name << " mask " << int(c.mask);
}

// One refused call: a label, the call wrapped in a lambda so calls with different signatures fit
// one table, and the DOS code it must return.
struct RefusalCase {
  const char* what;
  std::function<int()> call;
  int code;
};

// CI runs as root, whom a POSIX host lets write anything: the read-only
// cases catch services that leave the check to the host.
TEST_F(DosServices, RefuseWhatDosRefuses) {
  door_.Put("ro.dat", "kept");
  door_.MakeReadOnly("ro.dat");
  door_.Put("plain.txt", "");
  door_.Put("new.$$$", "new");
  door_.MakeDir("sub");
  // The open and create lambdas capture h by reference and write their handle into it.
  Handle h;
  const RefusalCase cases[] = {
      {"open read-only file for writing", [&] { return Open("RO.DAT", Access::kReadWrite, h); },
       kAccessDenied},
      {"open directory", [&] { return Open("SUB", Access::kRead, h); }, kAccessDenied},
      {"open missing file", [&] { return Open("NONE.TXT", Access::kRead, h); }, kFileNotFound},
      {"open in missing dir", [&] { return Open("NODIR\\X", Access::kRead, h); }, kPathNotFound},
      {"open below a file", [&] { return Open("PLAIN.TXT\\X", Access::kRead, h); }, kPathNotFound},
      {"open a pattern", [&] { return Open("*.TXT", Access::kRead, h); }, kFileNotFound},
      {"create read-only file", [&] { return Create("RO.DAT", h); }, kAccessDenied},
      {"create directory", [&] { return Create("SUB", h); }, kAccessDenied},
      {"create in missing dir", [&] { return Create("NODIR\\X.TXT", h); }, kPathNotFound},
      {"erase read-only file", [] { return Erase("RO.DAT"); }, kAccessDenied},
      {"erase directory", [] { return Erase("SUB"); }, kAccessDenied},
      {"erase missing file", [] { return Erase("NONE.TXT"); }, kFileNotFound},
      {"erase in missing dir", [] { return Erase("NODIR\\X"); }, kPathNotFound},
      {"replace read-only target", [] { return ReplaceFile("NEW.$$$", "RO.DAT"); }, kAccessDenied},
      {"replace missing source", [] { return ReplaceFile("NONE.$$$", "RO.DAT"); }, kFileNotFound},
      {"make existing dir", [] { return MakeDirectory("Sub"); }, kAccessDenied},
      {"make dir over file", [] { return MakeDirectory("PLAIN.TXT"); }, kAccessDenied},
      {"make dir in missing dir", [] { return MakeDirectory("NODIR\\X"); }, kPathNotFound},
      {"cd missing dir", [] { return ChangeDirectory("NODIR"); }, kPathNotFound},
      {"cd file", [] { return ChangeDirectory("PLAIN.TXT"); }, kPathNotFound},
      {"cd unmapped drive", [] { return ChangeDirectory("E:\\"); }, kInvalidDrive},
  };
  for (const RefusalCase& c : cases) EXPECT_EQ(c.call(), c.code) << c.what;
  EXPECT_EQ(ReadDos("RO.DAT"), "kept");
  uint8_t attributes = 0;
  EXPECT_EQ(GetAttributes("RO.DAT", attributes), kOk);
  // Masking with kReadOnly | kDirectory ignores any other attribute bits the host reports.
  EXPECT_EQ(attributes & (kReadOnly | kDirectory), kReadOnly);
  EXPECT_EQ(GetAttributes("SUB", attributes), kOk);
  EXPECT_EQ(attributes & (kReadOnly | kDirectory), kDirectory);
  EXPECT_EQ(door_.Entries(), (Names{"new.$$$", "plain.txt", "ro.dat", "sub"}));
  EXPECT_EQ(door_.Get("new.$$$"), "new");
  EXPECT_EQ(CurrentDirectory(), "C:\\");
}

// Seek sets an absolute position. After writing ten bytes, Seek(2) and the two-byte write give
// "01AB456789" and leave the position at 4. The 32-byte read then returns the six bytes from 4 on,
// and a further read returns 0.
TEST_F(DosServices, ReadWriteAndSeekWithCounts) {
  Handle first, second;
  ASSERT_EQ(Create("DATA.BIN", first), kOk);
  ASSERT_EQ(Create("OTHER.BIN", second), kOk);
  EXPECT_GE(first, 5);  // 0 to 4 are DOS's standard handles
  EXPECT_NE(first, second);
  uint16_t moved = 0;
  ASSERT_EQ(Write(first, "0123456789", 10, moved), kOk);
  EXPECT_EQ(moved, 10);
  uint32_t size = 0;
  ASSERT_EQ(FileSize(first, size), kOk);
  EXPECT_EQ(size, 10u);
  ASSERT_EQ(Seek(first, 2), kOk);
  ASSERT_EQ(Write(first, "AB", 2, moved), kOk);
  char buffer[32] = {};
  ASSERT_EQ(Read(first, buffer, sizeof buffer, moved), kOk);
  EXPECT_EQ(std::string(buffer, moved), "456789");  // short at the end of the file
  ASSERT_EQ(Read(first, buffer, sizeof buffer, moved), kOk);
  // Reading at the end of the file is kOk with a count of 0, not an error.
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(Close(first), kOk);
  EXPECT_EQ(Close(second), kOk);
  EXPECT_EQ(door_.Get("DATA.BIN"), "01AB456789");

  // A file opened for reading only takes no writes.
  ASSERT_EQ(Open("data.bin", Access::kRead, first), kOk);
  // A refused write also sets the count to 0.
  EXPECT_EQ(Write(first, "x", 1, moved), kAccessDenied);
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(Close(first), kOk);
  EXPECT_EQ(door_.Get("DATA.BIN"), "01AB456789");
}

// Each call must refuse a handle that was closed, one of the standard handles 0 and 4, a negative
// one and one far out of range. The directory lock is held throughout; its Unlock at the end
// succeeding shows the refused calls left it intact.
TEST_F(DosServices, RejectHandlesThatAreNotOpen) {
  Handle closed, lock;
  ASSERT_EQ(LockDirectory("", lock), kOk);
  ASSERT_EQ(Create("X.BIN", closed), kOk);
  ASSERT_EQ(Close(closed), kOk);
  char buffer[4];
  uint16_t moved;
  uint32_t size;
  for (Handle h : {closed, Handle{0}, Handle{4}, Handle{-1}, Handle{30000}}) {
    EXPECT_EQ(Read(h, buffer, 4, moved), kInvalidHandle) << h;
    EXPECT_EQ(Write(h, buffer, 4, moved), kInvalidHandle) << h;
    EXPECT_EQ(Seek(h, 0), kInvalidHandle) << h;
    EXPECT_EQ(FileSize(h, size), kInvalidHandle) << h;
    EXPECT_EQ(Commit(h), kInvalidHandle) << h;
    EXPECT_EQ(Close(h), kInvalidHandle) << h;
    EXPECT_EQ(Unlock(h), kInvalidHandle) << h;
  }
  // LastError keeps the code of the most recent failing call.
  EXPECT_EQ(LastError(), kInvalidHandle);
  EXPECT_EQ(Unlock(lock), kOk);
}

// One ChangeDirectory step: the argument, the code it returns, and what CurrentDirectory must read
// afterwards.
struct CdStep {
  const char* name;
  int code;
  const char* current;  // after the step
};

// C: maps to the door's root and D: to its folder d. A drive prefix also makes that drive current
// ("D:\\X", "C:", "C:.."). "\\" goes to the current drive's root. "..\\.." from C:\DOOR would
// climb above the root, so it is refused and nothing changes. A pattern is no directory.
TEST_F(DosServices, ChangeDirectoryPerDriveAsDos) {
  door_.MakeDir("door/Sub");
  door_.MakeDir("d/x");
  door_.MapDrives({{'C', ""}, {'D', "d"}}, "");
  const CdStep steps[] = {
      {"door", kOk, "C:\\DOOR"},
      {"sub", kOk, "C:\\DOOR\\SUB"},
      {"..", kOk, "C:\\DOOR"},
      {"/door/./sub/", kOk, "C:\\DOOR\\SUB"},
      {"missing", kPathNotFound, "C:\\DOOR\\SUB"},
      {"D:\\X", kOk, "D:\\X"},
      {"C:", kOk, "C:\\DOOR\\SUB"},  // each drive keeps its own directory
      {"D:", kOk, "D:\\X"},
      {"\\", kOk, "D:\\"},
      {"C:..", kOk, "C:\\DOOR"},
      {"..\\..", kPathNotFound, "C:\\DOOR"},
      {"*", kPathNotFound, "C:\\DOOR"},
  };
  for (const CdStep& s : steps) {
    EXPECT_EQ(ChangeDirectory(s.name), s.code) << s.name;
    EXPECT_EQ(CurrentDirectory(), s.current) << "after " << s.name;
  }
  // Relative names now lie in C:\DOOR.
  WriteDos("NEW.TXT", "here");
  // The relative name lands in the host folder door, under an upper-case name.
  EXPECT_EQ(door_.Get("door/NEW.TXT"), "here");
  WriteDos("D:x\\y.txt", "there");  // from D:'s own current directory, its root
  EXPECT_EQ(door_.Get("d/x/Y.TXT"), "there");
}

// When the target exists in another case, the replace rewrites that entry and keeps its host
// spelling. When it is absent, the target is made in upper case. The source is found whatever case
// names it.
TEST_F(DosServices, ReplaceTheEntryFoundWithoutCase) {
  door_.Put("tolvane.cfg", "old");
  door_.Put("TOLVANE.$$$", "new");
  ASSERT_EQ(ReplaceFile("TOLVANE.$$$", "TOLVANE.CFG"), kOk);
  EXPECT_EQ(door_.Entries(), Names{"tolvane.cfg"});
  EXPECT_EQ(door_.Get("tolvane.cfg"), "new");

  door_.Put("TOLVANE.$$$", "newer");
  ASSERT_EQ(ReplaceFile("tolvane.$$$", "FRESH.CFG"), kOk);
  EXPECT_EQ(door_.Entries(), (Names{"FRESH.CFG", "tolvane.cfg"}));
  EXPECT_EQ(door_.Get("FRESH.CFG"), "newer");
}

// A temporary file is a new DOS name in its directory, written, committed
// and then put in the place of the file it rewrites.
TEST_F(DosServices, TemporaryFilesAreNewDosNamesInTheirDirectory) {
  door_.MakeDir("category");
  door_.Put("TOLVANE.CFG", "old");
  // Each case gives the directory passed to CreateTemporary and a regex for the full DOS path it
  // must return: drive, directory, "~TL", five letters or digits, ".$" and two more.
  const struct {
    const char* directory;
    const char* pattern;
  } cases[] = {
      {"", R"(C:\\~TL[0-9A-Z]{5}\.\$[0-9A-Z]{2})"},
      {"CATEGORY", R"(C:\\CATEGORY\\~TL[0-9A-Z]{5}\.\$[0-9A-Z]{2})"},
  };
  for (const auto& c : cases) {
    Path first, second;
    Handle a, b;
    ASSERT_EQ(CreateTemporary(c.directory, first, a), kOk) << c.directory;
    ASSERT_EQ(CreateTemporary(c.directory, second, b), kOk) << c.directory;
    EXPECT_NE(std::string(first.CStr()), second.CStr());
    // Maps the DOS directory to the host path door_.Get needs; CATEGORY is the host folder
    // "category" made above.
    const std::string folder = c.directory[0] == 0 ? "" : "category/";
    for (const Path* name : {&first, &second}) {
      EXPECT_TRUE(std::regex_match(name->CStr(), std::regex(c.pattern))) << name->CStr();
      // Each temporary file already exists on the host, empty, before anything is written to it.
      EXPECT_EQ(door_.Get(folder + LastComponent(*name)), "") << name->CStr();
    }
    // size starts at 1, so a FileSize that left it untouched would show.
    uint32_t size = 1;
    EXPECT_EQ(FileSize(a, size), kOk);
    EXPECT_EQ(size, 0u);
    ASSERT_EQ(Close(a), kOk);
    ASSERT_EQ(Close(b), kOk);
  }
  // The whole cycle: a temporary file in the current directory is written, committed, closed and
  // put in place of TOLVANE.CFG. Its own name is then gone.
  Path temporary;
  Handle handle;
  ASSERT_EQ(CreateTemporary("", temporary, handle), kOk);
  uint16_t moved = 0;
  ASSERT_EQ(Write(handle, "new", 3, moved), kOk);
  ASSERT_EQ(Commit(handle), kOk);
  ASSERT_EQ(Close(handle), kOk);
  // CStr() gives the full DOS path with its drive, which ReplaceFile takes as the source name.
  ASSERT_EQ(ReplaceFile(temporary.CStr(), "TOLVANE.CFG"), kOk);
  EXPECT_EQ(door_.Get("TOLVANE.CFG"), "new");
  EXPECT_FALSE(door_.Exists(LastComponent(temporary)));
  ASSERT_EQ(CommitDirectory(""), kOk);
}

// CreateNew refuses a name that exists in any spelling, root-relative ones included, and leaves
// that file's bytes alone. A missing name is made in upper case; once made, it is refused too.
TEST_F(DosServices, CreateNewMakesOnlyWhatIsNotThere) {
  door_.Put("tolvane.cfg", "kept");
  Handle h;
  for (const char* name : {"TOLVANE.CFG", "Tolvane.Cfg", "\\tolvane.cfg"})
    EXPECT_EQ(CreateNew(name, h), kFileExists) << name;
  EXPECT_EQ(door_.Get("tolvane.cfg"), "kept");
  ASSERT_EQ(CreateNew("new.dat", h), kOk);
  uint16_t moved = 0;
  EXPECT_EQ(Write(h, "x", 1, moved), kOk);
  ASSERT_EQ(Close(h), kOk);
  EXPECT_EQ(CreateNew("NEW.DAT", h), kFileExists);
  EXPECT_EQ(door_.Entries(), (Names{"NEW.DAT", "tolvane.cfg"}));
  EXPECT_EQ(door_.Get("NEW.DAT"), "x");
}

// A write of 0 bytes sets the file's size to the position. At 4 it cuts ten bytes to four. At 6,
// past the end, it stretches the file with zero bytes, and 'Z' goes at 6, giving seven bytes.
TEST_F(DosServices, AnEmptyWriteCutsOrStretchesTheFileAndCommitReportsFailure) {
  WriteDos("DATA.BIN", "0123456789");
  Handle h;
  ASSERT_EQ(Open("DATA.BIN", Access::kReadWrite, h), kOk);
  uint16_t moved = 99;
  uint32_t size = 0;
  ASSERT_EQ(Seek(h, 4), kOk);
  EXPECT_EQ(Write(h, "ignored", 0, moved), kOk);
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(FileSize(h, size), kOk);
  EXPECT_EQ(size, 4u);
  ASSERT_EQ(Seek(h, 6), kOk);
  EXPECT_EQ(Write(h, "ignored", 0, moved), kOk);
  EXPECT_EQ(Write(h, "Z", 1, moved), kOk);
  EXPECT_EQ(Commit(h), kOk);
  // The length 7 is needed because the embedded zero bytes would end a C string at "0123".
  EXPECT_EQ(door_.Get("DATA.BIN"), std::string("0123\0\0Z", 7));
  // After CountCalls, FailCall(1, EIO) makes the first host call of the next service fail with
  // EIO. The handle still closes normally and is invalid afterwards.
  host::CountCalls();
  host::FailCall(1, EIO);
  EXPECT_EQ(Commit(h), kGeneralFailure);  // what may not have reached the disk is told
  ASSERT_EQ(Close(h), kOk);
  EXPECT_EQ(Commit(h), kInvalidHandle);

  // A file opened for reading takes no cut: DOS answers access denied.
  ASSERT_EQ(Open("DATA.BIN", Access::kRead, h), kOk);
  ASSERT_EQ(Seek(h, 2), kOk);
  // If the code differs, ErrorText(LastError()) prints what the service did report.
  EXPECT_EQ(Write(h, "", 0, moved), kAccessDenied) << ErrorText(LastError());
  ASSERT_EQ(Close(h), kOk);
  EXPECT_EQ(door_.Get("DATA.BIN"), std::string("0123\0\0Z", 7));
}

// Two DOS names and whether they must name one entry.
struct SameCase {
  const char* a;
  const char* b;
  bool same;
};

// SameFile goes by the entry, not the spelling: case, drive, ".." and a directory's own name all
// resolve to one entry. Two files with equal bytes still differ, so contents play no part. A
// missing name gives kFileNotFound.
TEST_F(DosServices, SameFileKnowsOneFileWhateverItsName) {
  door_.Put("tolvane.cfg", "same text");
  door_.Put("other.cfg", "same text");
  door_.MakeDir("category");
  const SameCase cases[] = {
      {"TOLVANE.CFG", "tolvane.cfg", true},
      {"TOLVANE.CFG", "C:\\TOLVANE.CFG", true},
      {"CATEGORY\\..\\TOLVANE.CFG", "TOLVANE.CFG", true},
      {"CATEGORY", "\\category", true},
      {"TOLVANE.CFG", "OTHER.CFG", false},
      {"CATEGORY", "OTHER.CFG", false},
  };
  for (const SameCase& c : cases) {
    // Starting from the opposite answer makes a SameFile that never writes same fail the check.
    bool same = !c.same;
    EXPECT_EQ(SameFile(c.a, c.b, same), kOk) << c.a << " " << c.b;
    EXPECT_EQ(same, c.same) << c.a << " " << c.b;
  }
  bool same;
  EXPECT_EQ(SameFile("TOLVANE.CFG", "NONE.CFG", same), kFileNotFound);
}

// Whatever a service keeps of a file between calls changes nothing a DOS
// program sees: random reads, writes, seeks, cuts, sizes and commits,
// small and large, give the counts and bytes of a plain file. A door file
// holds each write as soon as Write answers; a temporary file holds them
// all once committed.
TEST_F(DosServices, BuffersChangeNothingAProgramSees) {
  // The same random run is made on a file created directly and on a temporary one.
  for (bool temporary : {false, true}) {
    SCOPED_TRACE(temporary ? "temporary file" : "door file");
    Handle h;
    // In the direct run name keeps "DATA.BIN", which LastComponent returns unchanged.
    // CreateTemporary replaces it with the generated path.
    Path name("DATA.BIN");
    ASSERT_EQ(temporary ? CreateTemporary("", name, h) : Create("DATA.BIN", h), kOk);
    const std::string file = LastComponent(name);
    // The fixed seed repeats the same 600 steps every run, so a failing step number can be
    // reproduced.
    std::mt19937 random(1107);
    std::string model;  // what the file must hold
    size_t at = 0;
    // 60000 bytes covers the largest n, 49999.
    std::vector<char> bytes(60000);
    for (int step = 0; step < 600; ++step) {
      // Half the steps use a size below 3000 and half one up to 49999; both fit uint16_t.
      const uint16_t n = random() % 2 ? random() % 3000 : random() % 50000;
      uint16_t moved = 0;
      // Cases 0–1 read, 2–3 write, 4 seeks, 5 checks the size and 6 commits, so reads and writes
      // each come twice as often as the rest.
      switch (random() % 7) {
        case 0:
        case 1: {
          ASSERT_EQ(Read(h, bytes.data(), n, moved), kOk);
          // Reading at or past the end expects nothing, and substr clips at the end: with 10
          // bytes, at 8 and n 5, it expects only bytes 8 and 9.
          const std::string expected = at < model.size() ? model.substr(at, n) : "";
          ASSERT_EQ(std::string(bytes.data(), moved), expected) << "step " << step;
          at += moved;
          break;
        }
        case 2:
        case 3:
          for (uint16_t i = 0; i < n; ++i) bytes[i] = static_cast<char>('a' + random() % 26);
          ASSERT_EQ(Write(h, bytes.data(), n, moved), kOk);
          ASSERT_EQ(moved, n);
          // A write after a seek past the end first fills the gap with zeros: size 5 with at at 8
          // becomes 8 bytes.
          if (n != 0 && model.size() < at) model.resize(at, '\0');
          // replace overwrites min(n, size - at) existing bytes and appends the rest. With size
          // 10, at 8 and n 5, it overwrites 2 bytes and adds 3, giving 13.
          if (n != 0) model.replace(at, std::min<size_t>(n, model.size() - at), bytes.data(), n);
          // The empty write resizes to at: it cuts when at is inside the file and stretches with
          // zeros when it is past the end.
          if (n == 0) model.resize(at, '\0');  // an empty write cuts the file there
          at += n;
          // Only the direct file must show each write on the host at once; the temporary one is
          // checked at commits and at the close.
          if (!temporary) {
            ASSERT_EQ(door_.Get(file), model) << "step " << step;
          }
          break;
        case 4:
          // Seeks go up to 1999 bytes past the end so that writes and empty writes beyond the end
          // occur.
          at = random() % (model.size() + 2000);
          ASSERT_EQ(Seek(h, static_cast<uint32_t>(at)), kOk);
          break;
        case 5: {
          uint32_t size = 0;
          ASSERT_EQ(FileSize(h, size), kOk);
          ASSERT_EQ(size, model.size()) << "step " << step;
          break;
        }
        case 6:
          ASSERT_EQ(Commit(h), kOk);
          ASSERT_EQ(door_.Get(file), model) << "step " << step;
          break;
      }
    }
    ASSERT_EQ(Close(h), kOk);
    EXPECT_EQ(door_.Get(file), model);
    // This seed must grow the file this far, or the run would have tried only small files.
    EXPECT_GT(model.size(), 256u * 1024);  // past any buffer a host keeps
  }
}

// C: maps to the door's root and the current directory is C:\DOOR, so "" names DOOR.
TEST_F(DosServices, ADirectoryLockKeepsOthersOutUntilItIsReleased) {
  door_.MakeDir("Door/category");
  door_.MapDrives({{'C', ""}}, "Door");
  Handle held, other;
  ASSERT_EQ(LockDirectory("", held), kOk);
  // Every spelling reaches the locked directory, so each is refused: the lock goes by the
  // directory, not by its name.
  for (const char* name : {"", ".", "C:\\DOOR", "\\door", "CATEGORY\\.."})
    EXPECT_EQ(LockDirectory(name, other), kLockViolation) << name;
  EXPECT_EQ(LastError(), kLockViolation);
  ASSERT_EQ(LockDirectory("CATEGORY", other), kOk);  // another directory is free
  EXPECT_EQ(Unlock(other), kOk);
  EXPECT_EQ(Unlock(held), kOk);
  // Unlock releases the handle, so a second Unlock of it is invalid.
  EXPECT_EQ(Unlock(held), kInvalidHandle);
  ASSERT_EQ(LockDirectory("C:\\DOOR", held), kOk);
  EXPECT_EQ(LockDirectory("", other), kLockViolation);
  EXPECT_EQ(LockDirectory("MISSING", other), kPathNotFound);
  // CloseAllHandles also releases directory locks, as the fresh lock of "" below shows.
  CloseAllHandles();
  ASSERT_EQ(LockDirectory("", held), kOk);
  EXPECT_EQ(Unlock(held), kOk);
}

// ---- Failures of the host ----

struct LookCase {
  const char* what;
  std::function<int()> call;
};

// The errno to inject and the DOS code the service must return for it.
struct HostErrorCase {
  int error;
  int code;
};

// A directory that cannot be read or an entry that cannot be looked at is a
// failure, never "not there": each host call of a clean run fails in turn,
// with each error, and the disk stays as it was. (Names spelt on the host
// in lower case make a POSIX host read directories, in upper case look at
// each entry.)
TEST_F(DosServices, AFailureToLookIsNoAbsence) {
  const LookCase cases[] = {
      {"find", [] { return FindFirst("TOLVANE.CFG", 0); }},
      {"find inside", [] { return FindFirst("CATEGORY\\WORDS.TXT", 0); }},
      {"find pattern", [] { return FindFirst("CATEGORY\\*.TXT", 0); }},
      {"find directory", [] { return FindFirst("CATEGORY", kDirectory); }},
      {"open", [] { Handle h; return Open("CATEGORY\\WORDS.TXT", Access::kRead, h); }},
      {"open to write", [] { Handle h; return Open("TOLVANE.CFG", Access::kReadWrite, h); }},
      {"create", [] { Handle h; return Create("CATEGORY\\WORDS.TXT", h); }},
      {"erase", [] { return Erase("CATEGORY\\WORDS.TXT"); }},
      {"attributes", [] { uint8_t a; return GetAttributes("CATEGORY\\WORDS.TXT", a); }},
      {"change directory", [] { return ChangeDirectory("CATEGORY"); }},
      {"same file", [] { bool same; return SameFile("TOLVANE.CFG", "CATEGORY\\WORDS.TXT", same); }},
  };
  const HostErrorCase errors[] = {
      {EIO, kGeneralFailure},
      {EACCES, kAccessDenied},
      {EMFILE, kTooManyOpenFiles},
      {ENOMEM, kInsufficientMemory},
  };
  for (bool upper : {false, true}) {
    SCOPED_TRACE(upper ? "host names in upper case" : "host names in lower case");
    // A fresh door for each spelling keeps the two runs from sharing entries.
    TempDoor door("");
    const std::string words = upper ? "CATEGORY/WORDS.TXT" : "category/words.txt";
    door.MakeDir(upper ? "CATEGORY" : "category");
    door.Put(upper ? "TOLVANE.CFG" : "tolvane.cfg", "cfg");
    door.Put(words, "words");
    // The snapshot taken before any call is compared after each clean call and at the end.
    const auto before = door.Snapshot();
    // Undoes what a call may leave: handles from open and create, the directory changed by cd, and
    // WORDS.TXT emptied by Create.
    const auto tidy = [&] {
      CloseAllHandles();
      EXPECT_EQ(ChangeDirectory("C:\\"), kOk);
      if (door.Get(words) != "words") door.Put(words, "words");
    };
    for (const LookCase& c : cases) {
      host::CountCalls();
      // The clean run counts the host calls the service makes, so each can be failed in turn:
      // three calls and four errors make twelve failing runs for the case.
      ASSERT_EQ(c.call(), kOk) << c.what;
      const long calls = host::CallsCounted();
      tidy();
      ASSERT_EQ(door.Snapshot(), before) << c.what;
      for (long n = 1; n <= calls; ++n) {
        for (const HostErrorCase& e : errors) {
          host::CountCalls();
          host::FailCall(n, e.error);
          const int code = c.call();
          tidy();
          EXPECT_EQ(code, e.code) << c.what << ", call " << n << " of " << calls << " failing with "
                                  << std::strerror(e.error);
          // The code must also not be one that MeansAbsent reads as the entry not being there.
          EXPECT_FALSE(MeansAbsent(code)) << c.what << ", call " << n;
        }
      }
    }
    EXPECT_EQ(door.Snapshot(), before);
  }
}

// An errno, the DOS code it becomes, and that code's text.
struct ReasonCase {
  int error;
  int code;
  const char* text;
};

// Whichever call of a Create fails, the host's reason comes back in DOS
// terms, as LastError and in words.
TEST_F(DosServices, GiveTheHostsReasonInDosTerms) {
  door_.Put("tolvane.cfg", "");
  const ReasonCase cases[] = {
      {EIO, kGeneralFailure, "input/output error"},
      {EROFS, kWriteProtected, "the disk is write-protected"},
      {EACCES, kAccessDenied, "access denied"},
  };
  Handle h;
  // Counts the host calls of one successful Create of a new file, then erases the file so that
  // each failing run creates it from scratch.
  host::CountCalls();
  ASSERT_EQ(Create("NEW.DAT", h), kOk);
  const long calls = host::CallsCounted();
  CloseAllHandles();
  ASSERT_EQ(Erase("NEW.DAT"), kOk);
  for (long n = 1; n <= calls; ++n) {
    for (const ReasonCase& c : cases) {
      host::CountCalls();
      host::FailCall(n, c.error);
      EXPECT_EQ(Create("NEW.DAT", h), c.code) << "call " << n << ", " << c.text;
      EXPECT_EQ(LastError(), c.code);
      // Each code has fixed words, whichever call failed.
      EXPECT_STREQ(ErrorText(c.code), c.text) << "call " << n;
      CloseAllHandles();
      // The result is ignored, since a failed Create may or may not have left the file.
      Erase("NEW.DAT");
    }
  }
  EXPECT_EQ(door_.Entries(), Names{"tolvane.cfg"});
}

struct ShortWriteCase {
  int error;
  int last_error;
};

// A full disk or a file too large is no error: the count comes back short
// and LastError tells which. Other write failures are errors.
TEST_F(DosServices, AWriteTheHostCannotTakeComesBackShort) {
  Handle h;
  ASSERT_EQ(Create("DATA.BIN", h), kOk);
  uint16_t moved = 0;
  // These three bytes are written before any failure; the writes that come back short must leave
  // them as they are.
  ASSERT_EQ(Write(h, "abc", 3, moved), kOk);
  const ShortWriteCase cases[] = {
      {ENOSPC, kDiskFull},
      {EFBIG, kFileTooLarge},
      {ENOSPC, kDiskFull},
  };
  // ENOSPC comes on both sides of EFBIG, so LastError must change back to kDiskFull rather than
  // keep kFileTooLarge.
  for (const ShortWriteCase& c : cases) {
    host::CountCalls();
    host::FailCall(1, c.error);
    // Presetting 99 shows that Write sets the count to 0.
    moved = 99;
    EXPECT_EQ(Write(h, "defg", 4, moved), kOk) << std::strerror(c.error);
    EXPECT_EQ(moved, 0) << std::strerror(c.error);
    EXPECT_EQ(LastError(), c.last_error) << std::strerror(c.error);
  }
  host::FailCall(1, EIO);
  // EIO is not taken as a short count: Write returns kWriteFault.
  EXPECT_EQ(Write(h, "defg", 4, moved), kWriteFault);
  ASSERT_EQ(Close(h), kOk);
  // None of the failing writes added bytes.
  EXPECT_EQ(door_.Get("DATA.BIN"), "abc");
}

// Whichever call of a ReplaceFile fails with EXDEV, the answer is "not on
// the same disk" and both files stay as they were.
TEST_F(DosServices, ReplaceAcrossDevicesIsNotSameDevice) {
  // A clean replace first counts its host calls; both files are then restored so every failing run
  // starts from the same disk.
  door_.Put("tolvane.cfg", "old");
  door_.Put("new.$$$", "new");
  const auto before = door_.Snapshot();
  host::CountCalls();
  ASSERT_EQ(ReplaceFile("NEW.$$$", "TOLVANE.CFG"), kOk);
  const long calls = host::CallsCounted();
  // The clean replace put new over tolvane.cfg and removed new.$$$, so both are put back.
  door_.Put("tolvane.cfg", "old");
  door_.Put("new.$$$", "new");
  ASSERT_EQ(door_.Snapshot(), before);
  for (long n = 1; n <= calls; ++n) {
    host::CountCalls();
    host::FailCall(n, EXDEV);
    // Whichever call gets EXDEV, the answer is kNotSameDevice. The final snapshot shows that no
    // such run changed either file.
    EXPECT_EQ(ReplaceFile("NEW.$$$", "TOLVANE.CFG"), kNotSameDevice) << "call " << n;
    EXPECT_STREQ(ErrorText(kNotSameDevice), "not on the same disk");
  }
  EXPECT_EQ(door_.Snapshot(), before);
}

}  // namespace
}  // namespace dos
