// Tests of the host DOS file services on real temporary directories, with
// drive C: mapped onto a fresh one for each test. Host calls are made to
// fail through host_calls.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/dos_host.h"
#include "host/common/drive_map.h"
#include "host/posix/dos_paths.h"
#include "host/posix/drive_map.h"
#include "host/posix/file_buffer.h"
#include "host/posix/host_calls.h"

namespace dos {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/dos_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    MapDrives("C=" + root_, root_);
  }
  void TearDown() override {
    host::CountCalls();  // no planned failure outlives its test
    CloseAllHandles();
    fs::remove_all(root_);
  }

  void MapDrives(const std::string& drives, const std::string& cwd) {
    std::string message = Start(drives, cwd);
    ASSERT_EQ(message, "");
  }
  // Starts in cwd with the drives as TOLVANE_DRIVES writes them; the
  // message when they or the directory are refused.
  static std::string Start(const std::string& drives, const std::string& cwd) {
    ::drives::Map map;
    Message message;
    if (!::drives::FromVariable(drives.c_str(), drive_map::kRules, map, message) ||
        !::drives::StartDrives(map, cwd.c_str(), drive_map::kRules, message))
      return message.Text();
    return "";
  }
  std::string Host(const std::string& relative) const { return root_ + "/" + relative; }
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
  Names Entries(const std::string& relative = "") const {
    Names names;
    for (const auto& e : fs::directory_iterator(Host(relative)))
      names.insert(e.path().filename().string());
    return names;
  }
  // Creates the file through the DOS services and writes the text into it.
  void WriteDos(const char* name, const std::string& text) const {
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
    EXPECT_EQ(Read(handle, buffer, sizeof buffer, moved), kOk);
    EXPECT_EQ(Close(handle), kOk);
    return std::string(buffer, moved);
  }
  static std::string CurrentDirectory() {
    Path path;
    EXPECT_EQ(GetCurrentDirectory(path), kOk);
    return path.CStr();
  }
  // Every entry below the root, directories, links and other kinds too,
  // with what it holds: two snapshots differ when anything on disk changed.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
      std::string relative = fs::relative(e.path(), root_).string();
      if (e.is_symlink()) {
        all[relative] = "link to " + fs::read_symlink(e.path()).string();
      } else if (e.is_directory()) {
        all[relative] = "directory";
      } else if (e.is_regular_file()) {
        all[relative] = "file " + Contents(relative);
      } else {
        all[relative] = "other";
      }
    }
    return all;
  }
  static int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
  }
  // A process number that no process has any more: a child that has ended.
  static pid_t EndedProcess() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    EXPECT_GT(child, 0);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return child;
  }
  static std::string LastComponent(const Path& name) {
    const std::string full = name.CStr();
    return full.substr(full.rfind('\\') + 1);
  }
  static std::string Base36(unsigned long value, int digits) {
    std::string text(digits, '0');
    for (int i = digits - 1; i >= 0; --i, value /= 36)
      text[i] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[value % 36];
    return text;
  }
  // The name of a temporary file that the process made, as the door names
  // them: ~TL, five base-36 digits of the process, .$ and two of a count.
  static std::string TemporaryOf(pid_t maker, unsigned count) {
    return "~TL" + Base36(static_cast<unsigned long>(maker), 5) + ".$" + Base36(count, 2);
  }

  std::string root_;
};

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
    for (int i = 0, letter = 0; i < 5; ++i)
      if (spelling[i] != '.' && (bits >> letter++ & 1)) spelling[i] = char(toupper(spelling[i]));
    MakeFile(spelling, spelling);
  }
  EXPECT_EQ(ReadDos("cat.x"), "CAT.X");
  WriteDos("Cat.X", "new");
  EXPECT_EQ(Contents("CAT.X"), "new");
  EXPECT_EQ(Contents("cat.x"), "cat.x");
  EXPECT_EQ(Entries().size(), 16u);
}

// MayErase answers as Erase would, without erasing: a read-only file, a
// directory, and a file another user owns in a sticky directory (asked by
// a process that is not root) are refused.
TEST_F(DosTest, MayEraseAnswersAsEraseWouldWithoutErasing) {
  MakeFile("PLAIN.TXT", "x");
  MakeFile("LOCKED.TXT", "x");
  chmod(Host("LOCKED.TXT").c_str(), 0444);
  MakeDir("SUB");
  EXPECT_EQ(MayErase("PLAIN.TXT"), kOk);
  EXPECT_EQ(MayErase("LOCKED.TXT"), kAccessDenied);
  EXPECT_EQ(MayErase("SUB"), kAccessDenied);
  EXPECT_EQ(MayErase("GONE.TXT"), kFileNotFound);
  EXPECT_EQ(Entries(), (Names{"PLAIN.TXT", "LOCKED.TXT", "SUB"}));

  if (geteuid() != 0) GTEST_SKIP() << "the sticky case needs root to hand the files to other users";
  MakeDir("STICKY");
  MakeFile("STICKY/THEIRS.TXT", "x");
  MakeFile("STICKY/MINE.TXT", "x");
  chmod(Host("STICKY").c_str(), 01777);
  chown(Host("STICKY/THEIRS.TXT").c_str(), 65533, 65533);
  chown(Host("STICKY/MINE.TXT").c_str(), 65534, 65534);
  chmod(root_.c_str(), 0755);
  pid_t child = fork();
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(9);
    int theirs = MayErase("STICKY\\THEIRS.TXT"), mine = MayErase("STICKY\\MINE.TXT");
    _exit(theirs == kAccessDenied && mine == kOk ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(DosTest, MakesNewNamesInUpperCase) {
  WriteDos("new.dat", "x");
  EXPECT_EQ(MakeDirectory("category"), kOk);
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
  ASSERT_EQ(symlink("sub", Host("DIRLINK").c_str()), 0);
  ASSERT_EQ(symlink("tolvane.cfg", Host("FILELINK").c_str()), 0);
  ASSERT_EQ(symlink("missing", Host("DEADLINK").c_str()), 0);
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
      {"DIRLINK", 0, kFileNotFound},  // links are taken for what they lead to
      {"DIRLINK", kDirectory, kOk},
      {"FILELINK", 0, kOk},
      {"DEADLINK", 0, kFileNotFound},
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
  ASSERT_EQ(chmod(Host("ro.dat").c_str(), 0444), 0);
  MakeFile("plain.txt", "");
  MakeDir("sub");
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
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{100, 100};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
    char block[64] = {};
    Handle h;
    uint16_t moved;
    if (Create("BIG.DAT", h) != kOk) _exit(11);
    if (Write(h, block, 64, moved) != kOk || moved != 64) _exit(12);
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
  MapDrives("C=" + root_ + ";D=" + root_ + "/d", root_);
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
  EXPECT_EQ(HostPath("D:x\\y.txt"), Host("d/x/Y.TXT"));
}

TEST_F(DosTest, ReplacesTheEntryFoundWithoutCase) {
  MakeFile("tolvane.cfg", "old");
  MakeFile("TOLVANE.$$$", "new");
  ASSERT_EQ(ReplaceFile("TOLVANE.$$$", "TOLVANE.CFG"), kOk);
  EXPECT_EQ(Entries(), Names{"tolvane.cfg"});
  EXPECT_EQ(Contents("tolvane.cfg"), "new");

  MakeFile("TOLVANE.$$$", "newer");
  ASSERT_EQ(ReplaceFile("tolvane.$$$", "FRESH.CFG"), kOk);
  EXPECT_EQ(Entries(), (Names{"FRESH.CFG", "tolvane.cfg"}));
  EXPECT_EQ(ReplaceFile("NONE.$$$", "TOLVANE.CFG"), kFileNotFound);
}

TEST_F(DosTest, ReplaceLeavesAReadOnlyTargetAndTheTemporaryFile) {
  MakeFile("tolvane.cfg", "old");
  ASSERT_EQ(chmod(Host("tolvane.cfg").c_str(), 0444), 0);
  MakeFile("TOLVANE.$$$", "new");
  EXPECT_EQ(ReplaceFile("TOLVANE.$$$", "TOLVANE.CFG"), kAccessDenied);
  EXPECT_EQ(Contents("tolvane.cfg"), "old");
  EXPECT_EQ(Contents("TOLVANE.$$$"), "new");
}

TEST_F(DosTest, DriveWithTheLongestRootHoldsTheCurrentDirectory) {
  MakeDir("door/sub");
  MapDrives("c=" + root_ + ";D=" + root_ + "/door/", root_ + "/door/sub");
  EXPECT_EQ(CurrentDirectory(), "D:\\SUB");
  EXPECT_EQ(HostPath("C:\\DOOR\\SUB"), Host("door/sub"));
}

TEST_F(DosTest, DefaultDriveIsTheHostRoot) {
  std::string expected = "C:" + root_;
  for (char& c : expected) c = c == '/' ? '\\' : static_cast<char>(toupper(c));
  ShortString<255> name;
  ASSERT_EQ(InitDrives(DriveFolders(), root_.c_str(), name), StartProblem::kNone);
  EXPECT_EQ(CurrentDirectory(), expected);
  EXPECT_EQ(HostPath("tolvane.cfg"), Host("TOLVANE.CFG"));
}

// The advice for a short path is a line for the shell, whatever the
// folder's name holds.
TEST_F(DosTest, AdviceForAShortPathQuotesTheFolderForTheShell) {
  MakeDir("it's door");
  MapDrives("C=" + root_, Host("it's door"));
  Path advice;
  ShortPathAdvice(advice);
  EXPECT_EQ(std::string(advice.CStr()),
            "Map a drive to the door's folder for a short DOS path, as in TOLVANE_DRIVES='D=" + root_ +
                "/it'\\''s door' (see --help).");
  EXPECT_NE(std::string(DriveMapAdvice()).find("TOLVANE_DRIVES"), std::string::npos);
}

struct BadDrivesCase {
  std::string drives;
  std::string cwd;
  std::string mentions;  // besides TOLVANE_DRIVES
};

TEST_F(DosTest, InitDrivesExplainsWhatIsWrong) {
  const BadDrivesCase cases[] = {
      {"C=" + root_ + "/door", root_, root_},  // the current directory lies on no drive
      {"D=/srv;C/tmp", root_, "C/tmp"},
      {"1=/tmp", root_, "1=/tmp"},
      {"C=relative", root_, "C=relative"},
  };
  for (const BadDrivesCase& c : cases) {
    std::string message = Start(c.drives, c.cwd);
    EXPECT_NE(message, "") << c.drives;
    EXPECT_NE(message.find("TOLVANE_DRIVES"), std::string::npos) << message;
    EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
  }
  EXPECT_EQ(HostPath("E:\\X"), "");  // no drive E: in any case
}


// ---- Never a namesake ----

// The door was started in Door, and DOOR lies beside it: every relative
// name lands in Door, and nothing in DOOR is read or touched.
TEST_F(DosTest, StaysInTheDirectoryItWasStartedInBesideItsNamesake) {
  MakeDir("Door/CATEGORY");
  MakeDir("DOOR/CATEGORY");
  MakeFile("Door/TOLVANE.CFG", "mine");
  MakeFile("Door/CATEGORY/WORDS.TXT", "my words");
  MakeFile("DOOR/TOLVANE.CFG", "namesake");
  MakeFile("DOOR/CATEGORY/WORDS.TXT", "namesake words");
  MakeFile("DOOR/ONLY.DAT", "namesake only");
  MapDrives("C=" + root_ + ";D=" + Host("DOOR/CATEGORY"), Host("Door"));
  const auto namesake = [&] {
    std::map<std::string, std::string> all;
    for (const auto& [name, what] : Snapshot())
      if (name.compare(0, 5, "DOOR/") == 0 || name == "DOOR") all[name] = what;
    return all;
  };
  const auto untouched = namesake();

  EXPECT_EQ(CurrentDirectory(), "C:\\DOOR");
  EXPECT_EQ(HostPath("TOLVANE.CFG"), Host("Door/TOLVANE.CFG"));
  EXPECT_EQ(ReadDos("TOLVANE.CFG"), "mine");
  EXPECT_EQ(ReadDos("C:\\DOOR\\TOLVANE.CFG"), "mine");  // the same directory, named in full
  EXPECT_EQ(ReadDos("CATEGORY\\WORDS.TXT"), "my words");
  Handle h;
  EXPECT_EQ(Open("ONLY.DAT", Access::kRead, h), kFileNotFound);
  EXPECT_EQ(FindFirst("ONLY.DAT", kAnyEntry), kFileNotFound);
  uint8_t attributes = 0;
  EXPECT_EQ(GetAttributes("ONLY.DAT", attributes), kFileNotFound);

  WriteDos("ONLY.DAT", "made");
  WriteDos("CATEGORY\\WORDS.TXT", "rewritten");
  ASSERT_EQ(CreateNew("NEW.$$$", h), kOk);
  ASSERT_EQ(Close(h), kOk);
  EXPECT_EQ(MakeDirectory("SUB"), kOk);
  EXPECT_EQ(Erase("TOLVANE.CFG"), kOk);
  EXPECT_EQ(ReplaceFile("NEW.$$$", "TOLVANE.CFG"), kOk);
  EXPECT_EQ(Entries("Door"), (Names{"CATEGORY", "ONLY.DAT", "SUB", "TOLVANE.CFG"}));
  EXPECT_EQ(Contents("Door/CATEGORY/WORDS.TXT"), "rewritten");

  // Down, across to another drive, and back by every kind of name.
  const CdStep steps[] = {
      {"CATEGORY", kOk, "C:\\DOOR\\CATEGORY"},
      {"..", kOk, "C:\\DOOR"},
      {"CATEGORY", kOk, "C:\\DOOR\\CATEGORY"},
      {"C:\\DOOR", kOk, "C:\\DOOR"},
      {"\\DOOR\\CATEGORY", kOk, "C:\\DOOR\\CATEGORY"},
      {"D:\\", kOk, "D:\\"},
      {"C:..", kOk, "C:\\DOOR"},
  };
  for (const CdStep& s : steps) {
    EXPECT_EQ(ChangeDirectory(s.name), s.code) << s.name;
    EXPECT_EQ(CurrentDirectory(), s.current) << "after " << s.name;
    EXPECT_EQ(ReadDos("C:\\DOOR\\ONLY.DAT"), "made") << "after " << s.name;
  }
  EXPECT_EQ(ReadDos("C:CATEGORY\\WORDS.TXT"), "rewritten");
  EXPECT_EQ(namesake(), untouched);

  // Leaving through the root forgets where the run started: from there DOOR
  // is the entry spelt as DOS spells it, and names then lie in that one.
  EXPECT_EQ(ChangeDirectory("\\"), kOk);
  EXPECT_EQ(ChangeDirectory("DOOR"), kOk);
  EXPECT_EQ(CurrentDirectory(), "C:\\DOOR");
  EXPECT_EQ(ReadDos("TOLVANE.CFG"), "namesake");
  EXPECT_EQ(HostPath("CATEGORY\\WORDS.TXT"), Host("DOOR/CATEGORY/WORDS.TXT"));
}

// Several entries answer to the name and none is spelt as DOS spells it:
// no service picks one, each says which they are, and the disk stays as it
// was.
TEST_F(DosTest, RefusesANameThatFitsSeveralEntriesNoneInUpperCase) {
  MakeFile("tolvane.cfg", "one");
  MakeFile("Tolvane.cfg", "two");
  MakeDir("category/x");
  MakeDir("Category");
  MakeFile("new.$$$", "new");
  const auto before = Snapshot();
  Handle h;
  Path temporary;
  uint8_t attributes;
  bool same;
  struct AmbiguousCase {
    const char* what;
    std::function<int()> call;
    bool directory;  // the category pair, else the tolvane.cfg pair
  };
  const AmbiguousCase cases[] = {
      {"find", [] { return FindFirst("TOLVANE.CFG", 0); }, false},
      {"find any", [] { return FindFirst("TOLVANE.CFG", kAnyEntry); }, false},
      {"open", [&] { return Open("TOLVANE.CFG", Access::kRead, h); }, false},
      {"open to write", [&] { return Open("tolvane.cfg", Access::kReadWrite, h); }, false},
      {"create", [&] { return Create("TOLVANE.CFG", h); }, false},
      {"create new", [&] { return CreateNew("TOLVANE.CFG", h); }, false},
      {"erase", [] { return Erase("TOLVANE.CFG"); }, false},
      {"make directory", [] { return MakeDirectory("TOLVANE.CFG"); }, false},
      {"attributes", [&] { return GetAttributes("TOLVANE.CFG", attributes); }, false},
      {"replace target", [] { return ReplaceFile("NEW.$$$", "TOLVANE.CFG"); }, false},
      {"replace source", [] { return ReplaceFile("TOLVANE.CFG", "NEW.$$$"); }, false},
      {"same file", [&] { return SameFile("NEW.$$$", "TOLVANE.CFG", same); }, false},
      {"change directory", [] { return ChangeDirectory("CATEGORY"); }, true},
      {"find inside", [] { return FindFirst("CATEGORY\\*.*", kAnyEntry); }, true},
      {"create inside", [&] { return Create("CATEGORY\\NEW.DAT", h); }, true},
      {"make directory inside", [] { return MakeDirectory("CATEGORY\\X"); }, true},
      {"temporary inside", [&] { return CreateTemporary("CATEGORY", temporary, h); }, true},
      {"lock", [&] { return LockDirectory("CATEGORY", h); }, true},
  };
  for (const AmbiguousCase& c : cases) {
    EXPECT_EQ(c.call(), kAmbiguousName) << c.what;
    static const char* const files[] = {"tolvane.cfg", "Tolvane.cfg"};
    static const char* const directories[] = {"category", "Category"};
    const std::string text = ErrorText(kAmbiguousName);
    for (const char* name : c.directory ? directories : files)
      EXPECT_NE(text.find(name), std::string::npos) << c.what << ": " << text;
  }
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(CurrentDirectory(), "C:\\");
}

// With one of them in upper case every service takes that one; only
// NameIsUnique, which vouches that DOS cannot be led astray, refuses.
TEST_F(DosTest, TakesTheEntryInUpperCaseWhereNamesakesLie) {
  MakeFile("tolvane.cfg", "lower");
  ASSERT_EQ(chmod(Host("tolvane.cfg").c_str(), 0444), 0);
  MakeFile("TOLVANE.CFG", "upper");
  MakeDir("category");
  MakeDir("CATEGORY");
  MakeFile("new.$$$", "new");
  uint8_t attributes = 0xFF;
  EXPECT_EQ(GetAttributes("tolvane.cfg", attributes), kOk);
  EXPECT_EQ(attributes & kReadOnly, 0);
  EXPECT_EQ(ReplaceFile("NEW.$$$", "Tolvane.cfg"), kOk);
  EXPECT_EQ(Contents("TOLVANE.CFG"), "new");
  WriteDos("category\\words.txt", "w");
  EXPECT_EQ(Entries("CATEGORY"), Names{"WORDS.TXT"});
  EXPECT_EQ(ChangeDirectory("category"), kOk);
  EXPECT_EQ(HostPath("WORDS.TXT"), Host("CATEGORY/WORDS.TXT"));
  EXPECT_EQ(Erase("\\tolvane.cfg"), kOk);
  EXPECT_EQ(Entries(), (Names{"CATEGORY", "category", "tolvane.cfg"}));
  EXPECT_EQ(Contents("tolvane.cfg"), "lower");
}

struct UniqueCase {
  const char* name;
  int code;
  const char* one = nullptr;  // with kAmbiguousName, the two the text names
  const char* other = nullptr;
};

TEST_F(DosTest, NameIsUniqueOnlyWhenNoComponentHasANamesake) {
  MakeDir("Door/Category");
  MakeDir("Door/words");
  MakeDir("Door/WORDS");
  MakeFile("Door/tolvane.cfg", "");
  MakeFile("Door/Category/list.txt", "");
  MakeFile("Door/Category/List.txt", "");
  MakeFile("Door/Category/ONE.TXT", "");
  MakeFile("Door/Category/two.txt", "");
  MakeDir("Other");
  MakeDir("OTHER");
  MapDrives("C=" + Host("Door") + ";D=" + root_, Host("Door"));
  const UniqueCase cases[] = {
      {"TOLVANE.CFG", kOk},
      {"C:\\", kOk},
      {"NEW.DAT", kOk},  // not there yet
      {"CATEGORY", kOk},
      {"CATEGORY\\TWO.TXT", kOk},
      {"category\\one.txt", kOk},
      {"CATEGORY\\NEW.TXT", kOk},
      {"CATEGORY\\LIST.TXT", kAmbiguousName, "list.txt", "List.txt"},
      {"WORDS", kAmbiguousName, "words", "WORDS"},  // even with one in upper case
      {"WORDS\\NEW.TXT", kAmbiguousName, "words", "WORDS"},
      {"MISSING\\NEW.TXT", kPathNotFound},
      {"D:\\OTHER\\X", kAmbiguousName, "Other", "OTHER"},
      {"D:\\DOOR\\CATEGORY\\TWO.TXT", kOk},
  };
  for (const UniqueCase& c : cases) {
    EXPECT_EQ(NameIsUnique(c.name), c.code) << c.name;
    if (c.code != kAmbiguousName) continue;
    const std::string text = ErrorText(kAmbiguousName);
    EXPECT_NE(text.find(c.one), std::string::npos) << c.name << ": " << text;
    EXPECT_NE(text.find(c.other), std::string::npos) << c.name << ": " << text;
  }
}

// The directory the door was started in has a namesake beside it: every
// service finds its way, but DOS itself could not.
TEST_F(DosTest, NameIsUniqueSeesTheNamesakeOfTheCurrentDirectory) {
  MakeDir("Door");
  MakeDir("DOOR");
  MapDrives("C=" + root_, Host("Door"));
  EXPECT_EQ(NameIsUnique("TOLVANE.CFG"), kAmbiguousName);
  const std::string text = ErrorText(kAmbiguousName);
  EXPECT_NE(text.find("Door"), std::string::npos) << text;
  EXPECT_NE(text.find("DOOR"), std::string::npos) << text;
}

// ---- One look per name ----

struct CountCase {
  const char* what;
  std::function<int()> call;
  long calls;
};

// A name spelt on the host as DOS spells it is found with one look at each
// component below the current directory, a namesake beside it or not; no
// directory is read.
TEST_F(DosTest, ANameSpeltAsOnTheHostTakesOneLookPerComponent) {
  MakeDir("DOOR/CATEGORY");
  MakeFile("DOOR/CATEGORY/CATEGORY.001", "words");
  MakeFile("DOOR/CATEGORY/category.001", "namesake");
  const CountCase cases[] = {
      {"find", [] { return FindFirst("C:\\DOOR\\CATEGORY\\CATEGORY.001", 0); }, 3},
      {"find directory", [] { return FindFirst("\\DOOR\\CATEGORY", kDirectory); }, 2},
      {"attributes", [] { uint8_t a; return GetAttributes("DOOR\\CATEGORY\\CATEGORY.001", a); }, 3},
      {"change directory", [] { return ChangeDirectory("DOOR\\CATEGORY"); }, 2},
      {"from there", [] { return FindFirst("CATEGORY.001", 0); }, 1},
  };
  for (const CountCase& c : cases) {
    host::CountCalls();
    EXPECT_EQ(c.call(), kOk) << c.what;
    EXPECT_EQ(host::CallsCounted(), c.calls) << c.what;
  }
  EXPECT_EQ(ReadDos("CATEGORY.001"), "words");
}

// ---- Failures to look ----

struct LookCase {
  const char* what;
  std::function<int()> call;
};

struct HostErrorCase {
  int error;
  int code;
};

// A directory that cannot be read or an entry that cannot be looked at is a
// failure, never "not there": each host call of a clean run fails in turn,
// with each error. With the host names in lower case every lookup reads its
// directory; in upper case each takes one look at the entry.
TEST_F(DosTest, AFailureToLookIsNoAbsence) {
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
    const std::string words = upper ? "CATEGORY/WORDS.TXT" : "category/words.txt";
    fs::remove_all(root_);
    MakeDir(upper ? "CATEGORY" : "category");
    MakeFile(upper ? "TOLVANE.CFG" : "tolvane.cfg", "cfg");
    MakeFile(words, "words");
    const auto before = Snapshot();
    const auto tidy = [&] {
      CloseAllHandles();
      EXPECT_EQ(ChangeDirectory("C:\\"), kOk);
      if (Contents(words) != "words") MakeFile(words, "words");
    };
    for (const LookCase& c : cases) {
      host::CountCalls();
      ASSERT_EQ(c.call(), kOk) << c.what;
      const long calls = host::CallsCounted();
      tidy();
      ASSERT_EQ(Snapshot(), before) << c.what;
      for (long n = 1; n <= calls; ++n) {
        for (const HostErrorCase& e : errors) {
          host::CountCalls();
          host::FailCall(n, e.error);
          const int code = c.call();
          tidy();
          EXPECT_EQ(code, e.code) << c.what << ", call " << n << " of " << calls << " failing with "
                                  << std::strerror(e.error);
          EXPECT_FALSE(MeansAbsent(code)) << c.what << ", call " << n;
        }
      }
    }
    EXPECT_EQ(Snapshot(), before);
  }
}

// ---- Reasons ----

struct ReasonCase {
  int error;
  int code;
  std::string text;
};

// Whichever call of a Create fails, the host's reason comes back in DOS
// terms, and one that DOS has no code for in the host's own words.
TEST_F(DosTest, GivesTheHostsReasonInDosTerms) {
  MakeFile("tolvane.cfg", "");
  const ReasonCase cases[] = {
      {EIO, kGeneralFailure, "input/output error"},
      {EROFS, kWriteProtected, "the disk is write-protected"},
      {EACCES, kAccessDenied, "access denied"},
      {ESTALE, kHostError, std::strerror(ESTALE)},
      {ENOLINK, kHostError, std::strerror(ENOLINK)},
      {ESTALE, kHostError, std::strerror(ESTALE)},  // the words follow each failure
  };
  Handle h;
  host::CountCalls();
  ASSERT_EQ(Create("NEW.DAT", h), kOk);
  const long calls = host::CallsCounted();
  CloseAllHandles();
  fs::remove(Host("NEW.DAT"));
  for (long n = 1; n <= calls; ++n) {
    for (const ReasonCase& c : cases) {
      host::CountCalls();
      host::FailCall(n, c.error);
      EXPECT_EQ(Create("NEW.DAT", h), c.code) << "call " << n << ", " << c.text;
      EXPECT_EQ(LastError(), c.code);
      EXPECT_EQ(ErrorText(c.code), c.text) << "call " << n;
      CloseAllHandles();
      fs::remove(Host("NEW.DAT"));
    }
  }
}

struct ShortWriteCase {
  int error;
  int last_error;
};

// A full disk or the file size limit is no error: the count comes back
// short and LastError tells which. Other write failures are errors.
TEST_F(DosTest, AWriteTheHostCannotTakeComesBackShort) {
  Handle h;
  ASSERT_EQ(Create("DATA.BIN", h), kOk);
  uint16_t moved = 0;
  ASSERT_EQ(Write(h, "abc", 3, moved), kOk);
  const ShortWriteCase cases[] = {
      {ENOSPC, kDiskFull},
      {EFBIG, kFileTooLarge},
      {EDQUOT, kDiskFull},
      {EFBIG, kFileTooLarge},
  };
  for (const ShortWriteCase& c : cases) {
    host::CountCalls();
    host::FailCall(1, c.error);
    moved = 99;
    EXPECT_EQ(Write(h, "defg", 4, moved), kOk) << std::strerror(c.error);
    EXPECT_EQ(moved, 0) << std::strerror(c.error);
    EXPECT_EQ(LastError(), c.last_error) << std::strerror(c.error);
  }
  host::FailCall(1, EIO);
  EXPECT_EQ(Write(h, "defg", 4, moved), kWriteFault);
  ASSERT_EQ(Close(h), kOk);
  EXPECT_EQ(Contents("DATA.BIN"), "abc");
}

// Whichever call of a ReplaceFile fails with EXDEV, the answer is "not on
// the same disk" and both files stay as they were.
TEST_F(DosTest, ReplaceAcrossDevicesIsNotSameDevice) {
  MakeFile("tolvane.cfg", "old");
  MakeFile("new.$$$", "new");
  const auto before = Snapshot();
  host::CountCalls();
  ASSERT_EQ(ReplaceFile("NEW.$$$", "TOLVANE.CFG"), kOk);
  const long calls = host::CallsCounted();
  fs::remove_all(root_);
  fs::create_directory(root_);
  MakeFile("tolvane.cfg", "old");
  MakeFile("new.$$$", "new");
  for (long n = 1; n <= calls; ++n) {
    host::CountCalls();
    host::FailCall(n, EXDEV);
    EXPECT_EQ(ReplaceFile("NEW.$$$", "TOLVANE.CFG"), kNotSameDevice) << "call " << n;
    EXPECT_STREQ(ErrorText(kNotSameDevice), "not on the same disk");
  }
  EXPECT_EQ(Snapshot(), before);
}

// ---- Plain files only ----

struct KindCase {
  const char* name;
  int read;
  int read_write;
  int create;
};

// A pipe or a device under a door file's name is found but never opened,
// and nothing waits on it: a hang here is the fault.
TEST_F(DosTest, OpensNothingButPlainFiles) {
  ASSERT_EQ(mkfifo(Host("tolvane.cfg").c_str(), 0666), 0);
  ASSERT_EQ(symlink("/dev/null", Host("words.dat").c_str()), 0);
  ASSERT_EQ(symlink("tolvane.cfg", Host("pipe.lnk").c_str()), 0);
  const auto before = Snapshot();
  const int descriptors = OpenDescriptors();
  const KindCase cases[] = {
      {"TOLVANE.CFG", kNotAFile, kNotAFile, kNotAFile},
      {"WORDS.DAT", kNotAFile, kSymbolicLink, kSymbolicLink},
      {"PIPE.LNK", kNotAFile, kSymbolicLink, kSymbolicLink},
  };
  for (const KindCase& c : cases) {
    Handle h;
    EXPECT_EQ(Open(c.name, Access::kRead, h), c.read) << c.name;
    EXPECT_EQ(Open(c.name, Access::kReadWrite, h), c.read_write) << c.name;
    EXPECT_EQ(Create(c.name, h), c.create) << c.name;
    EXPECT_EQ(FindFirst(c.name, 0), kOk) << c.name;
    EXPECT_EQ(FindFirst(c.name, kAnyEntry), kOk) << c.name;
  }
  EXPECT_EQ(OpenDescriptors(), descriptors);
  EXPECT_EQ(Snapshot(), before);
}

// ---- Symbolic links ----

TEST_F(DosTest, NeverWritesThroughASymbolicLink) {
  MakeFile("real.dat", "target");
  ASSERT_EQ(symlink("real.dat", Host("tolvane.cfg").c_str()), 0);
  ASSERT_EQ(symlink("missing.dat", Host("gone.dat").c_str()), 0);
  const auto before = Snapshot();
  Handle h;
  for (const char* name : {"TOLVANE.CFG", "GONE.DAT"}) {
    EXPECT_EQ(Open(name, Access::kReadWrite, h), kSymbolicLink) << name;
    EXPECT_EQ(Create(name, h), kSymbolicLink) << name;
    EXPECT_EQ(CreateNew(name, h), kFileExists) << name;
  }
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(ReadDos("TOLVANE.CFG"), "target");  // reading follows the link

  // Replacing puts the new file in the link's place; the target stays.
  MakeFile("new.$$$", "new");
  EXPECT_EQ(ReplaceFile("NEW.$$$", "TOLVANE.CFG"), kOk);
  EXPECT_FALSE(fs::is_symlink(Host("tolvane.cfg")));
  EXPECT_EQ(Contents("tolvane.cfg"), "new");
  EXPECT_EQ(Contents("real.dat"), "target");
  EXPECT_EQ(Entries(), (Names{"gone.dat", "real.dat", "tolvane.cfg"}));
}

// ---- New and temporary files ----

TEST_F(DosTest, CreateNewMakesOnlyWhatIsNotThere) {
  MakeFile("tolvane.cfg", "kept");
  Handle h;
  for (const char* name : {"TOLVANE.CFG", "Tolvane.Cfg", "\\tolvane.cfg"})
    EXPECT_EQ(CreateNew(name, h), kFileExists) << name;
  EXPECT_EQ(Contents("tolvane.cfg"), "kept");
  ASSERT_EQ(CreateNew("new.dat", h), kOk);
  uint16_t moved = 0;
  EXPECT_EQ(Write(h, "x", 1, moved), kOk);
  ASSERT_EQ(Close(h), kOk);
  EXPECT_EQ(CreateNew("NEW.DAT", h), kFileExists);
  EXPECT_EQ(Entries(), (Names{"NEW.DAT", "tolvane.cfg"}));
  EXPECT_EQ(Contents("NEW.DAT"), "x");
}

TEST_F(DosTest, TemporaryFilesAreNewDosNamesInTheirDirectory) {
  MakeDir("Door/category");
  MakeDir("DOOR");
  MapDrives("C=" + root_, Host("Door"));
  // A file that already has the first name this run would choose.
  const std::string taken = TemporaryOf(getpid(), 0);
  MakeFile("Door/" + taken, "taken");
  struct {
    const char* directory;
    const char* pattern;
  } cases[] = {
      {"", R"(C:\\DOOR\\~TL[0-9A-Z]{5}\.\$[0-9A-Z]{2})"},
      {"CATEGORY", R"(C:\\DOOR\\CATEGORY\\~TL[0-9A-Z]{5}\.\$[0-9A-Z]{2})"},
  };
  for (const auto& c : cases) {
    Path first, second;
    Handle a, b;
    ASSERT_EQ(CreateTemporary(c.directory, first, a), kOk) << c.directory;
    ASSERT_EQ(CreateTemporary(c.directory, second, b), kOk) << c.directory;
    EXPECT_NE(std::string(first.CStr()), second.CStr());
    for (const Path* name : {&first, &second}) {
      EXPECT_TRUE(std::regex_match(name->CStr(), std::regex(c.pattern))) << name->CStr();
      EXPECT_EQ(HostPath(name->CStr()).compare(0, Host("Door/").size(), Host("Door/")), 0)
          << HostPath(name->CStr());
      EXPECT_TRUE(fs::is_regular_file(HostPath(name->CStr()))) << name->CStr();
    }
    uint32_t size = 1;
    EXPECT_EQ(FileSize(a, size), kOk);
    EXPECT_EQ(size, 0u);
    ASSERT_EQ(Close(a), kOk);
    ASSERT_EQ(Close(b), kOk);
  }
  EXPECT_EQ(Contents("Door/" + taken), "taken");
  EXPECT_EQ(Entries("DOOR"), Names{});
}

// The name a temporary file gets answers to no other entry, whatever its
// case.
TEST_F(DosTest, TemporaryNameHasNoNamesake) {
  std::string lower = TemporaryOf(getpid(), 0);
  for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  MakeFile(lower, "kept");
  Path name;
  Handle h;
  ASSERT_EQ(CreateTemporary("", name, h), kOk);
  EXPECT_EQ(NameIsUnique(name.CStr()), kOk) << name.CStr() << ": " << ErrorText(LastError());
  EXPECT_EQ(Contents(lower), "kept");
}

// Temporary files of runs that ended are cleared before the next is made;
// those of processes that still run stay, and so does what is not a file.
TEST_F(DosTest, ClearsTemporaryFilesOfRunsThatEnded) {
  MakeDir("category");
  const pid_t ended = EndedProcess();
  const std::string gone[] = {TemporaryOf(ended, 0), TemporaryOf(ended, 35 * 36 + 35)};
  const std::string kept[] = {TemporaryOf(getppid(), 0), TemporaryOf(1, 7)};
  for (const std::string& name : gone) {
    MakeFile(name, "left over");
    MakeFile("category/" + name, "left over");
  }
  for (const std::string& name : kept) MakeFile(name, "running");
  MakeDir(TemporaryOf(ended, 1));

  Path made;
  Handle h;
  ASSERT_EQ(CreateTemporary("", made, h), kOk);
  Names expected{"category", LastComponent(made), kept[0], kept[1], TemporaryOf(ended, 1)};
  EXPECT_EQ(Entries(), expected);
  EXPECT_EQ(Entries("category"), (Names{gone[0], gone[1]}));  // another directory
  ASSERT_EQ(CreateTemporary("CATEGORY", made, h), kOk);
  EXPECT_EQ(Entries("category"), Names{LastComponent(made)});
}

// ---- Writes, commits and identity ----

TEST_F(DosTest, AnEmptyWriteCutsOrStretchesTheFileAndCommitReportsFailure) {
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
  EXPECT_EQ(Contents("DATA.BIN"), std::string("0123\0\0Z", 7));
  host::CountCalls();
  host::FailCall(1, EIO);
  EXPECT_EQ(Commit(h), kGeneralFailure);  // what may not have reached the disk is told
  ASSERT_EQ(Close(h), kOk);
  EXPECT_EQ(Commit(h), kInvalidHandle);
}

// A file opened for reading takes no cut either: DOS answers access denied.
TEST_F(DosTest, AnEmptyWriteToAFileOpenForReadingIsDenied) {
  WriteDos("DATA.BIN", "0123456789");
  Handle h;
  ASSERT_EQ(Open("DATA.BIN", Access::kRead, h), kOk);
  ASSERT_EQ(Seek(h, 4), kOk);
  uint16_t moved = 0;
  EXPECT_EQ(Write(h, "", 0, moved), kAccessDenied) << ErrorText(LastError());
  ASSERT_EQ(Close(h), kOk);
  EXPECT_EQ(Contents("DATA.BIN"), "0123456789");
}

struct SameCase {
  const char* a;
  const char* b;
  bool same;
};

TEST_F(DosTest, SameFileKnowsOneFileWhateverItsName) {
  MakeFile("tolvane.cfg", "same text");
  MakeFile("other.cfg", "same text");
  ASSERT_EQ(link(Host("tolvane.cfg").c_str(), Host("alias.cfg").c_str()), 0);
  ASSERT_EQ(symlink(".", Host("category").c_str()), 0);
  ASSERT_EQ(symlink("tolvane.cfg", Host("link.cfg").c_str()), 0);
  const SameCase cases[] = {
      {"TOLVANE.CFG", "tolvane.cfg", true},
      {"TOLVANE.CFG", "C:\\TOLVANE.CFG", true},
      {"CATEGORY\\TOLVANE.CFG", "TOLVANE.CFG", true},
      {"CATEGORY\\CATEGORY\\OTHER.CFG", "\\OTHER.CFG", true},
      {"ALIAS.CFG", "TOLVANE.CFG", true},
      {"LINK.CFG", "CATEGORY\\TOLVANE.CFG", true},
      {"LINK.CFG", "OTHER.CFG", false},
      {"TOLVANE.CFG", "OTHER.CFG", false},
      {"CATEGORY\\OTHER.CFG", "CATEGORY\\TOLVANE.CFG", false},
  };
  for (const SameCase& c : cases) {
    bool same = !c.same;
    EXPECT_EQ(SameFile(c.a, c.b, same), kOk) << c.a << " " << c.b;
    EXPECT_EQ(same, c.same) << c.a << " " << c.b;
  }
  bool same;
  EXPECT_EQ(SameFile("TOLVANE.CFG", "NONE.CFG", same), kFileNotFound);
}

// ---- Buffers ----

std::string HostContents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reading ahead and gathering a temporary file's writes change nothing a
// DOS program sees: random reads, writes, seeks, cuts, sizes and commits,
// small and large, give the counts and bytes of a plain file. A door file
// holds each write as soon as Write answers; a temporary file holds them
// all once committed.
TEST_F(DosTest, BuffersChangeNothingAProgramSees) {
  for (bool temporary : {false, true}) {
    SCOPED_TRACE(temporary ? "temporary file" : "door file");
    Handle h;
    Path name("DATA.BIN");
    ASSERT_EQ(temporary ? CreateTemporary("", name, h) : Create("DATA.BIN", h), kOk);
    const std::string path = HostPath(name.CStr());
    std::mt19937 random(1107);
    std::string model;  // what the file must hold
    size_t at = 0;
    std::vector<char> bytes(60000);
    for (int step = 0; step < 600; ++step) {
      const uint16_t n = random() % 2 ? random() % 3000 : random() % 50000;
      uint16_t moved = 0;
      switch (random() % 7) {
        case 0:
        case 1: {
          ASSERT_EQ(Read(h, bytes.data(), n, moved), kOk);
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
          if (n != 0 && model.size() < at) model.resize(at, '\0');
          if (n != 0) model.replace(at, std::min<size_t>(n, model.size() - at), bytes.data(), n);
          if (n == 0) model.resize(at, '\0');  // an empty write cuts the file there
          at += n;
          if (!temporary) {
            ASSERT_EQ(HostContents(path), model) << "step " << step;
          }
          break;
        case 4:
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
          ASSERT_EQ(HostContents(path), model) << "step " << step;
          break;
      }
    }
    ASSERT_EQ(Close(h), kOk);
    EXPECT_EQ(HostContents(path), model);
    EXPECT_GT(model.size(), 2 * kFileBufferSize);  // the run went past the buffer's size
  }
}

struct GatheredCase {
  int error;
  int code;
  bool short_count;  // a Write that needs room comes back short rather than failing
};

// A temporary file's writes reach the host after Write has answered: one
// the host refuses shows in the answer of the Write that needed room for
// more, of Commit, or of Close, which still releases the descriptor. The
// file is then never whole.
TEST_F(DosTest, AGatheredWriteTheHostRefusesShowsByCommitOrClose) {
  const GatheredCase cases[] = {
      {ENOSPC, kDiskFull, true},
      {EDQUOT, kDiskFull, true},
      {EFBIG, kFileTooLarge, true},
      {EIO, kWriteFault, false},
      {EACCES, kAccessDenied, false},
  };
  const std::vector<char> block(2048, 'w');
  const int descriptors = OpenDescriptors();
  for (const GatheredCase& c : cases) {
    SCOPED_TRACE(std::strerror(c.error));
    Path name;
    Handle h;
    uint16_t moved = 0;
    for (const char* answer : {"commit", "close"}) {
      ASSERT_EQ(CreateTemporary("", name, h), kOk);
      ASSERT_EQ(Write(h, block.data(), 2048, moved), kOk);
      host::CountCalls();
      host::FailCall(1, c.error);
      if (answer[1] == 'o') {
        EXPECT_EQ(Commit(h), c.code) << answer;
        EXPECT_EQ(Close(h), kOk) << answer;
      } else {
        EXPECT_EQ(Close(h), c.code) << answer;
      }
      EXPECT_EQ(fs::file_size(HostPath(name.CStr())), 0u) << answer;
      EXPECT_EQ(OpenDescriptors(), descriptors) << answer;
    }
    ASSERT_EQ(CreateTemporary("", name, h), kOk);
    for (size_t done = 0; done < kFileBufferSize; done += block.size())
      ASSERT_EQ(Write(h, block.data(), 2048, moved), kOk);
    host::CountCalls();
    host::FailCall(1, c.error);
    moved = 99;
    EXPECT_EQ(Write(h, block.data(), 2048, moved), c.short_count ? kOk : c.code);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(LastError(), c.code);
    EXPECT_EQ(Commit(h), kOk);
    EXPECT_LT(fs::file_size(HostPath(name.CStr())), kFileBufferSize + 2048);
    EXPECT_EQ(Close(h), kOk);
  }
}

// ---- Directory locks ----

TEST_F(DosTest, ADirectoryLockKeepsOthersOutUntilItIsReleased) {
  MakeDir("Door/category");
  MapDrives("C=" + root_, Host("Door"));
  Handle held, other;
  ASSERT_EQ(LockDirectory("", held), kOk);
  const int descriptors = OpenDescriptors();
  for (const char* name : {"", ".", "C:\\DOOR", "\\door", "CATEGORY\\.."})
    EXPECT_EQ(LockDirectory(name, other), kLockViolation) << name;
  EXPECT_EQ(OpenDescriptors(), descriptors);  // the refused ones hold nothing open
  ASSERT_EQ(LockDirectory("CATEGORY", other), kOk);  // another directory is free
  EXPECT_EQ(Unlock(other), kOk);
  EXPECT_EQ(Unlock(held), kOk);
  EXPECT_EQ(Unlock(held), kInvalidHandle);
  ASSERT_EQ(LockDirectory("C:\\DOOR", held), kOk);
  EXPECT_EQ(LockDirectory("", other), kLockViolation);
  CloseAllHandles();
  ASSERT_EQ(LockDirectory("", held), kOk);
  EXPECT_EQ(Unlock(held), kOk);
}

}  // namespace
}  // namespace dos
