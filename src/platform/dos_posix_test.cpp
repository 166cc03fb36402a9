// Tests of the host DOS file services on real temporary directories, with
// drive C: mapped onto a fresh one for each test.
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "platform/dos.h"
#include "platform/dos_host.h"

namespace dos {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// Each test gets a fresh temporary directory mapped as drive C: and also used as the current
// directory, so a relative DOS name lands directly in root_. The drive table and current
// directories are shared state of the DOS services, and SetUp maps them again for every test.
class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/dos_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    MapDrives("C=" + root_, root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // ASSERT_TRUE inside a void helper only leaves the helper; the streamed message shows why
  // InitDrives refused.
  void MapDrives(const std::string& drives, const std::string& cwd) {
    std::string message;
    ASSERT_TRUE(InitDrives(drives.c_str(), cwd, message)) << message;
  }
  std::string Host(const std::string& relative) const { return root_ + "/" + relative; }
  // Writes through the host directly, bypassing the DOS services, so a test can set up exactly the
  // host spelling it wants, such as lower case.
  void MakeFile(const std::string& relative, const std::string& contents) const {
    std::ofstream(Host(relative), std::ios::binary) << contents;
  }
  void MakeDir(const std::string& relative) const { fs::create_directories(Host(relative)); }
  std::string Contents(const std::string& relative) const {
    std::ifstream in(Host(relative), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Lists the exact host spellings, which shows whether the DOS services wrote into an existing
  // entry or made a new upper-case one.
  Names Entries(const std::string& relative = "") const {
    Names names;
    for (const auto& e : fs::directory_iterator(Host(relative)))
      names.insert(e.path().filename().string());
    return names;
  }
  // Creates the file through the DOS services and writes the text into it.
  void WriteDos(const char* name, const std::string& text) const {
    // Create truncates an existing entry it finds without case; otherwise it makes a new
    // upper-case name.
    Handle handle;
    ASSERT_EQ(Create(name, handle), kOk) << name;
    uint16_t moved = 0;
    ASSERT_EQ(Write(handle, text.data(), static_cast<uint16_t>(text.size()), moved), kOk);
    EXPECT_EQ(moved, text.size());
    ASSERT_EQ(Close(handle), kOk);
  }
  std::string ReadDos(const char* name) const {
    Handle handle;
    EXPECT_EQ(Open(name, Access::kRead, handle), kOk) << name;
    char buffer[256];
    uint16_t moved = 0;
    // One Read of up to 256 bytes is enough, because Read keeps going until the count is met or
    // the file ends, so any short file comes back whole.
    EXPECT_EQ(Read(handle, buffer, sizeof buffer, moved), kOk);
    EXPECT_EQ(Close(handle), kOk);
    return std::string(buffer, moved);
  }
  static std::string CurrentDirectory() {
    Path path;
    EXPECT_EQ(GetCurrentDirectory(path), kOk);
    return path.CStr();
  }

  std::string root_;
};

// tolvane.cfg answers to TOLVANE.CFG for both reading and rewriting. A new file in the lower-case
// category directory still gets its own name in upper case.
TEST_F(DosTest, FindsNamesWithoutCaseAndRewritesTheEntryFound) {
  MakeFile("tolvane.cfg", "old contents");
  MakeDir("category");
  EXPECT_EQ(ReadDos("TOLVANE.CFG"), "old contents");
  WriteDos("TOLVANE.CFG", "new");
  WriteDos("CATEGORY\\TOLVANE.CAT", "cat");
  EXPECT_EQ(Entries(), (Names{"category", "tolvane.cfg"}));
  EXPECT_EQ(Contents("tolvane.cfg"), "new");
  EXPECT_EQ(Entries("category"), Names{"TOLVANE.CAT"});
}

// Every spelling of one name, each file holding its own name: whichever the
// directory lists first, the upper-case one must be found.
TEST_F(DosTest, PrefersTheEntrySpeltAsDosSpellsIt) {
  const std::string name = "cat.x";
  for (int bits = 0; bits < 16; ++bits) {
    std::string spelling = name;
    // Only the four letters consume bits, because the '.' test short-circuits before letter++. For
    // example, bits 5 (binary 0101) upper-cases letters 0 and 2, giving "CaT.x". The 16 patterns
    // cover every spelling.
    for (int i = 0, letter = 0; i < 5; ++i)
      if (spelling[i] != '.' && (bits >> letter++ & 1)) spelling[i] = char(toupper(spelling[i]));
    MakeFile(spelling, spelling);
  }
  // The lookup stops at the entry spelt exactly like the upper-case DOS name, so "cat.x" reads
  // CAT.X and not the host file cat.x.
  EXPECT_EQ(ReadDos("cat.x"), "CAT.X");
  WriteDos("Cat.X", "new");
  EXPECT_EQ(Contents("CAT.X"), "new");
  EXPECT_EQ(Contents("cat.x"), "cat.x");
  // Still 16 entries: the write went into CAT.X and made no seventeenth file.
  EXPECT_EQ(Entries().size(), 16u);
}

TEST_F(DosTest, MakesNewNamesInUpperCase) {
  WriteDos("new.dat", "x");
  EXPECT_EQ(MakeDirectory("category"), kOk);
  // Category resolves to the CATEGORY made by the step before, and sub is new, so it becomes SUB.
  EXPECT_EQ(MakeDirectory("Category\\sub"), kOk);
  EXPECT_EQ(Entries(), (Names{"CATEGORY", "NEW.DAT"}));
  EXPECT_EQ(Entries("CATEGORY"), Names{"SUB"});
  EXPECT_EQ(HostPath("category\\sub"), Host("CATEGORY/SUB"));
}

struct FindCase {
  const char* name;
  uint8_t mask;
  int code;
};

TEST_F(DosTest, FindFirstMatchesAsDos) {
  MakeFile("CATEGORY.01", "");
  MakeFile("tolvane.cfg", "");
  MakeDir("sub");
  MakeFile("sub/inner.txt", "");
  MakeDir("only/deeper");
  // A pattern that matches nothing gives kNoMoreFiles, while a plain missing name gives
  // kFileNotFound. A directory is found only when the mask carries the directory bit.
  // TOLVANE.CFG\X fails because the host cannot list a file as a directory. A bare root has no
  // entry of its own.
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
  };
  for (const FindCase& c : cases)
    EXPECT_EQ(FindFirst(c.name, c.mask), c.code) << c.name << " mask " << int(c.mask);
}

struct RefusalCase {
  const char* what;
  std::function<int()> call;
  int code;
};

// CI runs as root, whom open(2) lets write anything: the read-only cases
// catch services that leave the check to the host.
TEST_F(DosTest, RefusesWhatDosRefuses) {
  MakeFile("ro.dat", "kept");
  // Mode 0444 clears the owner write bit that ReadOnly tests, so each refusal comes from the
  // service's own check.
  ASSERT_EQ(chmod(Host("ro.dat").c_str(), 0444), 0);
  MakeFile("plain.txt", "");
  MakeDir("sub");
  // h is captured by reference and shared by every case; none of them is expected to open
  // anything.
  Handle h;
  const RefusalCase cases[] = {
      {"open read-only file for writing", [&] { return Open("RO.DAT", Access::kReadWrite, h); },
       kAccessDenied},
      {"open directory", [&] { return Open("SUB", Access::kRead, h); }, kAccessDenied},
      {"open missing file", [&] { return Open("NONE.TXT", Access::kRead, h); },
       kFileNotFound},
      {"open in missing dir", [&] { return Open("NODIR\\X", Access::kRead, h); },
       kPathNotFound},
      {"open below a file", [&] { return Open("PLAIN.TXT\\X", Access::kRead, h); },
       kPathNotFound},
      {"create read-only file", [&] { return Create("RO.DAT", h); }, kAccessDenied},
      {"create directory", [&] { return Create("SUB", h); }, kAccessDenied},
      {"create in missing dir", [&] { return Create("NODIR\\X.TXT", h); }, kPathNotFound},
      {"erase read-only file", [] { return Erase("RO.DAT"); }, kAccessDenied},
      {"erase directory", [] { return Erase("SUB"); }, kAccessDenied},
      {"erase missing file", [] { return Erase("NONE.TXT"); }, kFileNotFound},
      {"erase in missing dir", [] { return Erase("NODIR\\X"); }, kPathNotFound},
      {"make existing dir", [] { return MakeDirectory("Sub"); }, kAccessDenied},
      {"make dir over file", [] { return MakeDirectory("PLAIN.TXT"); }, kAccessDenied},
      {"make dir in missing dir", [] { return MakeDirectory("NODIR\\X"); }, kPathNotFound},
      {"cd missing dir", [] { return ChangeDirectory("NODIR"); }, kPathNotFound},
      {"cd file", [] { return ChangeDirectory("PLAIN.TXT"); }, kPathNotFound},
      {"cd unmapped drive", [] { return ChangeDirectory("E:\\"); }, kInvalidDrive},
  };
  for (const RefusalCase& c : cases) EXPECT_EQ(c.call(), c.code) << c.what;
  EXPECT_EQ(ReadDos("RO.DAT"), "kept");
  // No refused call left anything behind: no new entry, no directory made over the file.
  EXPECT_EQ(Entries(), (Names{"plain.txt", "ro.dat", "sub"}));
  EXPECT_EQ(CurrentDirectory(), "C:\\");
}

TEST_F(DosTest, ReadsWritesAndSeeksWithCounts) {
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
  // Writing 10 bytes, seeking to 2 and writing "AB" overwrites bytes 2 and 3 and leaves the
  // position at 4. The next read therefore returns the 6 bytes "456789" with kOk, and the one
  // after it moves 0.
  ASSERT_EQ(Seek(first, 2), kOk);
  ASSERT_EQ(Write(first, "AB", 2, moved), kOk);
  char buffer[32] = {};
  ASSERT_EQ(Read(first, buffer, sizeof buffer, moved), kOk);
  EXPECT_EQ(std::string(buffer, moved), "456789");  // short at the end of the file
  ASSERT_EQ(Read(first, buffer, sizeof buffer, moved), kOk);
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(Close(first), kOk);
  EXPECT_EQ(Close(second), kOk);
  EXPECT_EQ(Contents("DATA.BIN"), "01AB456789");

  // A file opened for reading only takes no writes.
  ASSERT_EQ(Open("data.bin", Access::kRead, first), kOk);
  // The descriptor was opened O_RDONLY, so the host write fails with EBADF, which Write reports as
  // kAccessDenied.
  EXPECT_EQ(Write(first, "x", 1, moved), kAccessDenied);
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(Close(first), kOk);
  EXPECT_EQ(Contents("DATA.BIN"), "01AB456789");
}

TEST_F(DosTest, RejectsHandlesThatAreNotOpen) {
  Handle closed;
  ASSERT_EQ(Create("X.BIN", closed), kOk);
  ASSERT_EQ(Close(closed), kOk);
  char buffer[4];
  uint16_t moved;
  uint32_t size;
  // These are a closed slot, the standard handles 0 and 4 below the first DOS handle, a negative
  // value, and a value far past the 64 slots.
  for (Handle h : {closed, Handle{0}, Handle{4}, Handle{-1}, Handle{30000}}) {
    EXPECT_EQ(Read(h, buffer, 4, moved), kInvalidHandle) << h;
    EXPECT_EQ(Write(h, buffer, 4, moved), kInvalidHandle) << h;
    EXPECT_EQ(Seek(h, 0), kInvalidHandle) << h;
    EXPECT_EQ(FileSize(h, size), kInvalidHandle) << h;
    EXPECT_EQ(Close(h), kInvalidHandle) << h;
  }
}

// A full disk shows as a short count, not an error. The file size limit
// stands in for it, in a child process so the limit ends with it.
TEST_F(DosTest, WritesShortWhenTheFileCannotGrow) {
  // The size limit and the ignored signal live only in the child. It reports the first failing
  // step through exit codes 10 to 15, and _exit skips the test framework's exit handlers.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
    // process.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{100, 100};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
    char block[64] = {};
    Handle h;
    uint16_t moved;
    if (Create("BIG.DAT", h) != kOk) _exit(11);
    if (Write(h, block, 64, moved) != kOk || moved != 64) _exit(12);
    // With a 100-byte limit, the first write moves 64. The second moves 100 - 64 = 36, and then
    // the host's EFBIG becomes a short count with kOk. The third moves 0.
    if (Write(h, block, 64, moved) != kOk || moved != 36) _exit(13);
    if (Write(h, block, 64, moved) != kOk || moved != 0) _exit(14);
    _exit(Close(h) == kOk ? 0 : 15);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "child died of signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "failed step (see the child's exit codes)";
  EXPECT_EQ(fs::file_size(Host("BIG.DAT")), 100u);
}

struct CdStep {
  const char* name;
  int code;
  const char* current;  // after the step
};

TEST_F(DosTest, ChangesDirectoryPerDriveAsDos) {
  MakeDir("door/Sub");
  MakeDir("d/x");
  // D:'s root, root_/d, does not hold root_, so drive C: holds the starting directory and starts
  // at C:\.
  MapDrives("C=" + root_ + ";D=" + root_ + "/d", root_);
  // "C:" only switches drives and keeps C:'s directory. "C:.." climbs from C:\DOOR\SUB while D: is
  // current and also makes C: current. The final "..\.." would climb above C:'s root, so it fails
  // and leaves C:\DOOR in place.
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
  };
  for (const CdStep& s : steps) {
    EXPECT_EQ(ChangeDirectory(s.name), s.code) << s.name;
    EXPECT_EQ(CurrentDirectory(), s.current) << "after " << s.name;
  }
  // Relative names now lie in C:\DOOR.
  WriteDos("NEW.TXT", "here");
  EXPECT_EQ(Contents("door/NEW.TXT"), "here");
  // D:x is relative to D:'s own current directory \X, so the existing host x is reused and the new
  // name y.txt becomes Y.TXT.
  EXPECT_EQ(HostPath("D:x\\y.txt"), Host("d/x/Y.TXT"));
}

TEST_F(DosTest, ReplacesTheEntryFoundWithoutCase) {
  MakeFile("tolvane.cfg", "old");
  MakeFile("TOLVANE.$$$", "new");
  // The rename goes onto the entry found without case, so the target keeps its lower-case spelling
  // and the temporary name is gone.
  ASSERT_EQ(ReplaceFile("TOLVANE.$$$", "TOLVANE.CFG"), kOk);
  EXPECT_EQ(Entries(), Names{"tolvane.cfg"});
  EXPECT_EQ(Contents("tolvane.cfg"), "new");

  MakeFile("TOLVANE.$$$", "newer");
  // When the target does not exist yet, it is made in upper case as FRESH.CFG.
  ASSERT_EQ(ReplaceFile("tolvane.$$$", "FRESH.CFG"), kOk);
  EXPECT_EQ(Entries(), (Names{"FRESH.CFG", "tolvane.cfg"}));
  EXPECT_EQ(ReplaceFile("NONE.$$$", "TOLVANE.CFG"), kFileNotFound);
}

TEST_F(DosTest, ReplaceLeavesAReadOnlyTargetAndTheTemporaryFile) {
  MakeFile("tolvane.cfg", "old");
  ASSERT_EQ(chmod(Host("tolvane.cfg").c_str(), 0444), 0);
  MakeFile("TOLVANE.$$$", "new");
  // The target's owner write bit is checked before the rename, so both files stay as they were.
  EXPECT_EQ(ReplaceFile("TOLVANE.$$$", "TOLVANE.CFG"), kAccessDenied);
  EXPECT_EQ(Contents("tolvane.cfg"), "old");
  EXPECT_EQ(Contents("TOLVANE.$$$"), "new");
}

TEST_F(DosTest, DriveWithTheLongestRootHoldsTheCurrentDirectory) {
  MakeDir("door/sub");
  // A lower-case drive letter is accepted, and the trailing slash of D:'s root is dropped in
  // canonical form. root_/door/sub lies on both drives, and D:'s root is longer, so D: holds it as
  // D:\SUB.
  MapDrives("c=" + root_ + ";D=" + root_ + "/door/", root_ + "/door/sub");
  EXPECT_EQ(CurrentDirectory(), "D:\\SUB");
  EXPECT_EQ(HostPath("C:\\DOOR\\SUB"), Host("door/sub"));
}

TEST_F(DosTest, DefaultDriveIsTheHostRoot) {
  // With no table, C: is the host root, so the current directory is root_'s whole path upper-cased
  // with backslashes. For example, /tmp/dos_test.ab12CD becomes C:\TMP\DOS_TEST.AB12CD.
  std::string expected = "C:" + root_;
  for (char& c : expected) c = c == '/' ? '\\' : static_cast<char>(toupper(c));
  for (const char* drives : {static_cast<const char*>(nullptr), ""}) {
    std::string message;
    ASSERT_TRUE(InitDrives(drives, root_, message)) << message;
    EXPECT_EQ(CurrentDirectory(), expected);
    EXPECT_EQ(HostPath("tolvane.cfg"), Host("TOLVANE.CFG"));
  }
}

struct BadDrivesCase {
  std::string drives;
  std::string cwd;
  std::string mentions;  // besides TOLVANE_DRIVES
};

TEST_F(DosTest, InitDrivesExplainsWhatIsWrong) {
  // The cases are: a C: root below the current directory, so no drive holds it; an entry without
  // '='; a digit in place of a drive letter; and a root that does not start with '/'.
  const BadDrivesCase cases[] = {
      {"C=" + root_ + "/door", root_, root_},  // the current directory lies on no drive
      {"D=/srv;C/tmp", root_, "C/tmp"},
      {"1=/tmp", root_, "1=/tmp"},
      {"C=relative", root_, "C=relative"},
  };
  for (const BadDrivesCase& c : cases) {
    std::string message;
    EXPECT_FALSE(InitDrives(c.drives.c_str(), c.cwd, message)) << c.drives;
    EXPECT_NE(message.find("TOLVANE_DRIVES"), std::string::npos) << message;
    EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
  }
  // A failed InitDrives leaves the existing table in place, where E: stays unmapped, so HostPath
  // gives an empty string.
  EXPECT_EQ(HostPath("E:\\X"), "");  // no drive E: in any case
}

}  // namespace
}  // namespace dos
