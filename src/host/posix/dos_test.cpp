// The POSIX host's own side of the DOS services, on real temporary
// directories with drive C: mapped onto a fresh one for each test: names
// found among namesakes, symbolic links, pipes and devices, file modes and
// sticky directories, processes' temporary files, one look per name, the
// host's own words, and its write buffers. What every host answers alike
// is platform/dos_test.cpp. Host calls are made to fail through host_calls.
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

#include "dos_calls.h"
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
using dos_calls::CurrentDirectory;
using dos_calls::ReadDos;
using dos_calls::WriteDos;
using Names = std::set<std::string>;

// The host path a DOS name stands for; empty when it lies on no drive.
std::string HostPath(const char* dos_name) {
  Path full;
  HostName host;
  return Resolve(dos_name, full, host) == kOk ? host.path : "";
}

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
    Message message;
    return ::drives::StartFromVariable(drives.c_str(), cwd.c_str(), drive_map::kRules, message) ? ""
                                                                                                : message.Text();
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

// In a sticky directory MayErase refuses a file another user owns, asked by
// a process that is not root, as Erase would. (What every host answers
// alike: platform/dos_test.cpp.)
TEST_F(DosTest, MayEraseFollowsTheRightsOfAStickyDirectory) {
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

// Links are taken for what they lead to, and one that leads nowhere is not
// there.
TEST_F(DosTest, FindFirstTakesLinksForWhatTheyLeadTo) {
  MakeFile("tolvane.cfg", "");
  MakeDir("sub");
  ASSERT_EQ(symlink("sub", Host("DIRLINK").c_str()), 0);
  ASSERT_EQ(symlink("tolvane.cfg", Host("FILELINK").c_str()), 0);
  ASSERT_EQ(symlink("missing", Host("DEADLINK").c_str()), 0);
  struct Case {
    const char* name;
    uint8_t mask;
    int code;
  };
  const Case cases[] = {
      {"DIRLINK", 0, kFileNotFound},
      {"DIRLINK", kDirectory, kOk},
      {"FILELINK", 0, kOk},
      {"DEADLINK", 0, kFileNotFound},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindFirst(c.name, c.mask), c.code) << c.name << " mask " << int(c.mask);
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

// ---- Reasons ----

// A failure DOS has no code for comes back in the host's own words, those
// of each failure. (The reasons DOS has codes for: platform/dos_test.cpp.)
TEST_F(DosTest, GivesTheHostsOwnWordsWhereDosHasNoCode) {
  MakeFile("tolvane.cfg", "");
  Handle h;
  host::CountCalls();
  ASSERT_EQ(Create("NEW.DAT", h), kOk);
  const long calls = host::CallsCounted();
  CloseAllHandles();
  fs::remove(Host("NEW.DAT"));
  for (long n = 1; n <= calls; ++n) {
    for (int error : {ESTALE, ENOLINK, ESTALE}) {
      host::CountCalls();
      host::FailCall(n, error);
      EXPECT_EQ(Create("NEW.DAT", h), kHostError) << "call " << n;
      EXPECT_EQ(LastError(), kHostError);
      EXPECT_STREQ(ErrorText(kHostError), std::strerror(error)) << "call " << n;
      CloseAllHandles();
      fs::remove(Host("NEW.DAT"));
    }
  }
}

// A quota reached is a full disk: the count comes back short.
TEST_F(DosTest, AQuotaReachedIsAFullDisk) {
  Handle h;
  ASSERT_EQ(Create("DATA.BIN", h), kOk);
  uint16_t moved = 99;
  host::CountCalls();
  host::FailCall(1, EDQUOT);
  EXPECT_EQ(Write(h, "defg", 4, moved), kOk);
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(LastError(), kDiskFull);
  ASSERT_EQ(Close(h), kOk);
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

// A temporary file passes over a name this process's run has taken
// already, and lands in the directory the run was started in, never in its
// namesake. (The form of the names: platform/dos_test.cpp.)
TEST_F(DosTest, TemporaryFilesPassOverATakenNameAndStayBesideANamesake) {
  MakeDir("Door/category");
  MakeDir("DOOR");
  MapDrives("C=" + root_, Host("Door"));
  const std::string taken = TemporaryOf(getpid(), 0);
  MakeFile("Door/" + taken, "taken");
  for (const char* directory : {"", "CATEGORY"}) {
    Path first;
    Handle a;
    ASSERT_EQ(CreateTemporary(directory, first, a), kOk) << directory;
    if (directory[0] == 0) {
      EXPECT_NE(LastComponent(first), taken);
    }
    EXPECT_EQ(HostPath(first.CStr()).compare(0, Host("Door/").size(), Host("Door/")), 0)
        << HostPath(first.CStr());
    EXPECT_TRUE(fs::is_regular_file(HostPath(first.CStr()))) << first.CStr();
    ASSERT_EQ(Close(a), kOk);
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
TEST_F(DosTest, ClearsTemporaryFilesOfRunsThatEndedWhenAsked) {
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

  // Making a temporary file clears nothing: only a run that holds the door
  // knows that no tool at work there still needs its files.
  Path made;
  Handle h;
  ASSERT_EQ(CreateTemporary("", made, h), kOk);
  ASSERT_EQ(Close(h), kOk);
  EXPECT_EQ(Entries().size(), 7u);
  ASSERT_EQ(ClearLeftovers(""), kOk);
  Names expected{"category", LastComponent(made), kept[0], kept[1], TemporaryOf(ended, 1)};
  EXPECT_EQ(Entries(), expected);
  EXPECT_EQ(Entries("category"), (Names{gone[0], gone[1]}));  // another directory
  ASSERT_EQ(ClearLeftovers("CATEGORY"), kOk);
  EXPECT_EQ(Entries("category"), Names{});
  EXPECT_EQ(ClearLeftovers("NOWHERE"), kPathNotFound);
}

// ---- Identity and buffers ----

// SameFile knows a file by its hard links and its symbolic links too.
// (Names and spellings: platform/dos_test.cpp.)
TEST_F(DosTest, SameFileSeesThroughLinks) {
  MakeFile("tolvane.cfg", "same text");
  MakeFile("other.cfg", "same text");
  ASSERT_EQ(link(Host("tolvane.cfg").c_str(), Host("alias.cfg").c_str()), 0);
  ASSERT_EQ(symlink(".", Host("category").c_str()), 0);
  ASSERT_EQ(symlink("tolvane.cfg", Host("link.cfg").c_str()), 0);
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"CATEGORY\\TOLVANE.CFG", "TOLVANE.CFG", true},
      {"CATEGORY\\CATEGORY\\OTHER.CFG", "\\OTHER.CFG", true},
      {"ALIAS.CFG", "TOLVANE.CFG", true},
      {"LINK.CFG", "CATEGORY\\TOLVANE.CFG", true},
      {"LINK.CFG", "OTHER.CFG", false},
  };
  for (const Case& c : cases) {
    bool same = !c.same;
    EXPECT_EQ(SameFile(c.a, c.b, same), kOk) << c.a << " " << c.b;
    EXPECT_EQ(same, c.same) << c.a << " " << c.b;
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

// A lock refused holds no descriptor open. (The locks themselves:
// platform/dos_test.cpp.)
TEST_F(DosTest, ARefusedLockHoldsNothingOpen) {
  MakeDir("Door");
  MapDrives("C=" + root_, Host("Door"));
  Handle held, other;
  ASSERT_EQ(LockDirectory("", held), kOk);
  const int descriptors = OpenDescriptors();
  for (const char* name : {"", ".", "C:\\DOOR", "\\door"})
    EXPECT_EQ(LockDirectory(name, other), kLockViolation) << name;
  EXPECT_EQ(OpenDescriptors(), descriptors);
  EXPECT_EQ(Unlock(held), kOk);
}

}  // namespace
}  // namespace dos
