// A door directory for end-to-end tests: a fresh temporary folder mapped as
// drive C: with the door at C:\DOOR, and helpers that put files in and read
// them back byte for byte.
#ifndef TOLVANE_TESTS_E2E_DOOR_FIXTURE_H_
#define TOLVANE_TESTS_E2E_DOOR_FIXTURE_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pty_screen.h"

class DoorFixture : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tl-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    door_ = root_ + "/DOOR";
    std::filesystem::create_directories(door_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Options that start a program in the door, seen as C:\DOOR.
  PtyScreen::Options InDoor() const {
    PtyScreen::Options options;
    options.cwd = door_;
    options.env = {"TOLVANE_DRIVES=C=" + root_};
    return options;
  }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(door_ + "/" + name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(door_ + "/" + name, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<missing>";
  }

  std::string root_, door_;
};

#endif  // TOLVANE_TESTS_E2E_DOOR_FIXTURE_H_
