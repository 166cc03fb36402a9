// The code page's places on real temporary files: which place wins, what
// the report says of where the code page came from, and that a file which
// cannot be read is a failure, never taken for one that is not there. (The
// values a setting takes and refuses: host/common/code_page_setting_test.cpp.)
#include "host/posix/code_page_places.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "code_page_in_force.h"
#include "platform/code_page.h"

namespace code_page_places {
namespace {

namespace fs = std::filesystem;

class CodePagePlaces : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/code_page_places_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    places_.user_file = root_ + "/config/tolvane/codepage";
    places_.system_file = root_ + "/etc/tolvane/codepage";
  }
  void TearDown() override { fs::remove_all(root_); }

  static void Write(const std::string& path, const std::string& contents) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
  }
  // The report's line for the code page chosen, or "error: " and the
  // message (the code page in force then stays 437).
  std::string Chosen() {
    std::string message;
    bool ok = Choose(places_, message);
    ShortString<255> line;
    code_page::Describe(line);
    if (ok) return line.CStr();
    EXPECT_EQ(code_page::InForce(), 437) << "a refusal changes nothing";
    return "error: " + message;
  }

  std::string root_;
  Places places_;
  CodePageInForce restore_{437};
};

// The variable wins over both files, the user's file over the system's; a
// place that is not set, or a file of comments alone, passes to the next.
TEST_F(CodePagePlaces, FirstPlaceThatSetsOneWins) {
  struct Case {
    const char* variable;
    const char* user;    // null: no file
    const char* system;  // null: no file
    std::string expected;
  };
  const std::string user = places_.user_file, system = places_.system_file;
  const Case cases[] = {
      {"865", "437\n", "437\n", "Code page: 865 (TOLVANE_CODEPAGE)"},
      {"437", "865\n", "broken\n", "Code page: 437 (TOLVANE_CODEPAGE)"},
      {"", "865\n", "437\n", "Code page: 865 (" + user + ")"},
      {" ", nullptr, "865\n", "Code page: 865 (" + system + ")"},
      {"", "# nothing yet\n", "865\n", "Code page: 865 (" + system + ")"},
      {"", "437\n", "broken\n", "Code page: 437 (" + user + ")"},
      {"", nullptr, nullptr,
       "Code page: 437 (the default, as none is set in TOLVANE_CODEPAGE, " + user + " or " + system + ")"},
      {"850", "865\n", nullptr,
       "error: TOLVANE_CODEPAGE: \"850\" is not a code page the tools take; set it to 437 or 865"},
      {"", "# Nordic\n856\n", "865\n",
       "error: " + user + ", line 2: \"856\" is not a code page the tools take; write 437 or 865 alone on a "
                          "line (a line that begins with # is a comment)"},
  };
  for (const Case& c : cases) {
    fs::remove_all(root_ + "/config");
    fs::remove_all(root_ + "/etc");
    if (c.user != nullptr) Write(places_.user_file, c.user);
    if (c.system != nullptr) Write(places_.system_file, c.system);
    places_.variable = c.variable;
    EXPECT_EQ(Chosen(), c.expected) << "variable \"" << c.variable << "\", user "
                                    << (c.user ? c.user : "none") << ", system " << (c.system ? c.system : "none");
  }
  fs::remove_all(root_ + "/etc");
  places_.user_file = "";  // no home directory
  places_.variable = "";
  EXPECT_EQ(Chosen(), "Code page: 437 (the default, as none is set in TOLVANE_CODEPAGE or " + system + ")");
}

TEST_F(CodePagePlaces, AFileThatCannotBeReadIsAFailureNotAbsence) {
  Write(places_.system_file, "865\n");
  fs::create_directories(places_.user_file);
  EXPECT_EQ(Chosen(), "error: cannot read the code page setting " + places_.user_file + ": it is not a plain file");
  fs::remove_all(places_.user_file);
  ASSERT_EQ(mkfifo(places_.user_file.c_str(), 0644), 0);
  EXPECT_EQ(Chosen(), "error: cannot read the code page setting " + places_.user_file + ": it is not a plain file");
  fs::remove_all(places_.user_file);
  if (geteuid() != 0) {
    Write(places_.user_file, "437\n");
    fs::permissions(places_.user_file, fs::perms::none);
    EXPECT_EQ(Chosen(), "error: cannot read the code page setting " + places_.user_file + ": Permission denied");
    fs::remove_all(places_.user_file);
  }
  // Not there at all, also below a file in the way: the next place is read.
  EXPECT_EQ(Chosen(), "Code page: 865 (" + places_.system_file + ")");
  fs::remove_all(root_ + "/config");
  Write(root_ + "/config", "a file, not a directory");
  EXPECT_EQ(Chosen(), "Code page: 865 (" + places_.system_file + ")");
}

// The user's file lies beside the user's drives file.
TEST(CodePagePlacesOfTheProcess, BesideTheDrivesFile) {
  std::string saved_home = getenv("HOME") ? getenv("HOME") : "";
  const char* saved_config = getenv("XDG_CONFIG_HOME");
  std::string saved_config_text = saved_config ? saved_config : "";
  setenv("HOME", "/home/sysop", 1);
  unsetenv("XDG_CONFIG_HOME");
  setenv("TOLVANE_CODEPAGE", "865", 1);
  Places places = FromEnvironment();
  EXPECT_EQ(places.variable, "865");
  EXPECT_EQ(places.user_file, "/home/sysop/.config/tolvane/codepage");
  EXPECT_EQ(places.system_file, "/etc/tolvane/codepage");
  setenv("XDG_CONFIG_HOME", "/etc/xdg-sysop", 1);
  unsetenv("TOLVANE_CODEPAGE");
  places = FromEnvironment();
  EXPECT_EQ(places.variable, "");
  EXPECT_EQ(places.user_file, "/etc/xdg-sysop/tolvane/codepage");
  setenv("HOME", saved_home.c_str(), 1);
  if (saved_config != nullptr) {
    setenv("XDG_CONFIG_HOME", saved_config_text.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
}  // namespace code_page_places
