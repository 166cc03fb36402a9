// Tests of the drive map's sources on real temporary files: which place
// wins, each drive named with its line, and that a file which cannot be
// read is a failure, never taken for one that is not there. (The lines a
// drives file takes and refuses: host/common/drive_map_test.cpp.)
#include "host/posix/drive_map.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace drive_map {
namespace {

namespace fs = std::filesystem;

class DriveMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/drive_map_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    places_.user_file = root_ + "/config/tolvane/drives";
    places_.system_file = root_ + "/etc/tolvane/drives";
    places_.dosemu_c = root_ + "/home/.dosemu/drive_c";
    fs::create_directories(places_.dosemu_c + "/DOOR");
  }
  void TearDown() override { fs::remove_all(root_); }

  static void Write(const std::string& path, const std::string& contents) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
  }
  // The map chosen for a program started in cwd as "C=/a;D=/b", or
  // "error: " and the message.
  std::string Chosen(const std::string& cwd = "/srv") {
    drives::Map map;
    std::string message;
    if (!Choose(places_, cwd, map, message)) return "error: " + message;
    std::string text;
    for (int i = 0; i < map.count; ++i)
      text += (i > 0 ? ";" : "") + std::string(1, map.drives[i].letter) + "=" + map.drives[i].folder.CStr();
    return text;
  }

  std::string root_;
  Places places_;
};

TEST_F(DriveMapTest, EachDriveNamesItsLine) {
  Write(places_.user_file, "# drives\nC=/home/sysop/.dosemu/drive_c\n\nD=/srv/bbs\n");
  drives::Map map;
  std::string message;
  ASSERT_TRUE(Choose(places_, "/srv/bbs", map, message)) << message;
  EXPECT_EQ(Describe(map, places_), "Drive map: " + places_.user_file + "\n" +
                               "  C: /home/sysop/.dosemu/drive_c  (" + places_.user_file + ", line 2)\n" +
                               "  D: /srv/bbs                     (" + places_.user_file + ", line 4)\n");
}

// The variable wins over both files, the user's file over the system's;
// a place that is not set, or a file of comments alone, passes to the next.
// Without any map, dosemu2's drive_c is C: below it, and the root elsewhere.
TEST_F(DriveMapTest, FirstPlaceThatMapsADriveWins) {
  struct Case {
    const char* variable;
    const char* user;    // null: no file
    const char* system;  // null: no file
    bool in_dosemu;
    std::string expected;
  };
  std::string dosemu = "C=" + places_.dosemu_c;
  const Case cases[] = {
      {"D=/srv", "C=/user\n", "C=/system\n", false, "D=/srv"},
      {"D=/srv", "broken\n", "broken\n", false, "D=/srv"},
      {"", "C=/user\n", "C=/system\n", false, "C=/user"},
      {" ", nullptr, "C=/system\n", false, "C=/system"},
      {"", "# nothing yet\n", "C=/system\n", false, "C=/system"},
      {"", "C=/user\n", "broken\n", false, "C=/user"},
      {"", "broken\n", "C=/system\n", false, "error: " + places_.user_file + ", line 1"},
      {"", nullptr, nullptr, true, dosemu},
      {"", nullptr, "C=/system\n", true, "C=/system"},
      {"", nullptr, nullptr, false, "C=/"},
  };
  for (const Case& c : cases) {
    fs::remove_all(root_ + "/config");
    fs::remove_all(root_ + "/etc");
    if (c.user != nullptr) Write(places_.user_file, c.user);
    if (c.system != nullptr) Write(places_.system_file, c.system);
    places_.variable = c.variable;
    std::string cwd = c.in_dosemu ? fs::canonical(places_.dosemu_c + "/DOOR").string() : "/srv";
    std::string chosen = Chosen(cwd);
    EXPECT_EQ(chosen.substr(0, c.expected.size()), c.expected)
        << "variable \"" << c.variable << "\", user " << (c.user ? c.user : "none") << ", system "
        << (c.system ? c.system : "none") << ", in drive_c " << c.in_dosemu;
  }
}

// dosemu2's drive_c is C: exactly for directories below it, also when it is
// reached through a symbolic link; its neighbours are not.
TEST_F(DriveMapTest, DosemuDriveCHoldsOnlyWhatLiesBelowIt) {
  fs::create_directories(root_ + "/home/.dosemu/drive_cx");
  fs::create_directory_symlink(root_ + "/home/.dosemu", root_ + "/dosemu");
  places_.dosemu_c = root_ + "/dosemu/drive_c";
  std::string real = fs::canonical(places_.dosemu_c).string();
  EXPECT_EQ(Chosen(real), "C=" + places_.dosemu_c);
  EXPECT_EQ(Chosen(real + "/DOOR"), "C=" + places_.dosemu_c);
  EXPECT_EQ(Chosen(real + "x"), "C=/");
  places_.dosemu_c = "";  // no home directory
  EXPECT_EQ(Chosen(real + "/DOOR"), "C=/");
}

TEST_F(DriveMapTest, AFileThatCannotBeReadIsAFailureNotAbsence) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"a directory", [](const std::string& p) { fs::create_directories(p); }, "it is not a plain file"},
      {"a pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       "it is not a plain file"},
      {"a link loop", [](const std::string& p) { fs::create_symlink(p, p); },
       "Too many levels of symbolic links"},
      {"too large", [](const std::string& p) { Write(p, std::string(70000, '#')); },
       "it is too large for the drive map"},
  };
  for (const Case& c : cases) {
    fs::remove_all(root_ + "/config");
    fs::create_directories(root_ + "/config/tolvane");
    c.make(places_.user_file);
    Write(places_.system_file, "C=/system\n");
    EXPECT_EQ(Chosen(), "error: cannot read the drive map " + places_.user_file + ": " + c.reason)
        << c.what;
  }
  // Not there at all, also below a file in the way: the next place is read.
  fs::remove_all(root_ + "/config");
  EXPECT_EQ(Chosen(), "C=/system");
  Write(root_ + "/config", "a file, not a directory");
  EXPECT_EQ(Chosen(), "C=/system");
}

// A NUL byte ends no line silently: the file is refused by the line that
// holds it, and the lines after it are not dropped.
TEST_F(DriveMapTest, ANulByteIsRefusedByItsLine) {
  Write(places_.system_file, "C=/system\n");
  const std::string lines = std::string("# drives\nC=/home/sysop\nD=/srv/bbs") + '\0' + "\nE=/mnt\n";
  Write(places_.user_file, lines);
  EXPECT_EQ(Chosen(), "error: " + places_.user_file + ", line 3: a NUL byte, which is no text; write " +
                          "one drive a line as C=/host/dir (a line that begins with # is a comment)");
  Write(places_.user_file, std::string(1, '\0'));
  EXPECT_EQ(Chosen().rfind("error: " + places_.user_file + ", line 1: a NUL byte", 0), 0u);
}

// The user's file is below XDG_CONFIG_HOME when that is a full path, else
// below the home directory.
TEST(DriveMapPlaces, UserFileFollowsXdgConfigHome) {
  struct Case {
    const char* config;  // null: unset
    const char* expected;
  };
  const Case cases[] = {
      {"/etc/xdg-sysop", "/etc/xdg-sysop/tolvane/drives"},
      {nullptr, "/home/sysop/.config/tolvane/drives"},
      {"", "/home/sysop/.config/tolvane/drives"},
      {"relative/config", "/home/sysop/.config/tolvane/drives"},
  };
  std::string saved_home = getenv("HOME") ? getenv("HOME") : "";
  const char* saved_config = getenv("XDG_CONFIG_HOME");
  std::string saved_config_text = saved_config ? saved_config : "";
  setenv("HOME", "/home/sysop", 1);
  for (const Case& c : cases) {
    if (c.config != nullptr) {
      setenv("XDG_CONFIG_HOME", c.config, 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    Places places = FromEnvironment();
    EXPECT_EQ(places.user_file, c.expected) << (c.config ? c.config : "unset");
    EXPECT_EQ(places.system_file, "/etc/tolvane/drives");
    EXPECT_EQ(places.dosemu_c, "/home/sysop/.dosemu/drive_c");
  }
  setenv("HOME", saved_home.c_str(), 1);
  if (saved_config != nullptr) {
    setenv("XDG_CONFIG_HOME", saved_config_text.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
}  // namespace drive_map
