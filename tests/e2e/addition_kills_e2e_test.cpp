// The real tl-utils killed at random moments while it adds to the catalogue,
// each time followed by one more run with X: afterwards the word total is
// the sum of the words of the files the catalogue names, and no temporary
// file or journal is left. The tool runs without a terminal (keys from a
// file), so that hundreds of runs fit into a short time.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "door_fixture.h"
#include "seeded_random.h"
#include "door_bytes.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRecordSize = 13;
constexpr int kWordSize = 102;
constexpr int kRuns = 300;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<missing>";
}

class AdditionKills : public DoorFixture {
 protected:
  // The door before each run: configured, a catalogue of one file, and
  // three word lists to add.
  void FreshDoor() {
    fs::remove_all(door_);
    fs::create_directories(door_ + "/CATEGORY");
    Put("TOLVANE.CTL", "SYSOPFIRST Ann\r\n");
    Put("TOLVANE.CFG", "10\r\n5\r\nY\r\nC:\\DOOR\\CATEGORY\r\n");
    for (const auto& [name, words] : words_) Put("CATEGORY/" + name, std::string(words * kWordSize, 'w'));
    Put("CATEGORY/TOLVANE.CAT", Record("FIRST.TL"));
    Put("CATEGORY/TOLVANE.SIZ", "3\r\n");
  }
  // Starts tl-utils in the door with the keys on its input; its output goes
  // to a file beside the door.
  pid_t Start(const std::string& keys) {
    std::ofstream(root_ + "/keys", std::ios::binary) << keys;
    pid_t pid = fork();
    if (pid == 0) {
      int in = open((root_ + "/keys").c_str(), O_RDONLY);
      int out = open((root_ + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || chdir(door_.c_str()) != 0) _exit(126);
      dup2(in, 0);
      dup2(out, 1);
      dup2(out, 2);
      setenv("TOLVANE_DRIVES", ("C=" + root_).c_str(), 1);
      execl(TL_UTILS_PATH, TL_UTILS_PATH, static_cast<char*>(nullptr));
      _exit(127);
    }
    return pid;
  }
  int Wait(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
  }
  // The sum of the words of the distinct names the catalogue holds.
  long CatalogueWords() const {
    std::string catalogue = ReadAll(door_ + "/CATEGORY/TOLVANE.CAT");
    std::set<std::string> names;
    long words = 0;
    for (size_t at = 0; at + kRecordSize <= catalogue.size(); at += kRecordSize) {
      std::string name = catalogue.substr(at + 1, static_cast<unsigned char>(catalogue[at]));
      EXPECT_TRUE(names.insert(name).second) << name << " catalogued twice";
      if (name == "FIRST.TL") words += 3;
      else if (words_.count(name) != 0) words += words_.at(name);
      else ADD_FAILURE() << "the catalogue holds " << testing::PrintToString(name);
    }
    return words;
  }
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(door_)) {
      std::string name = entry.path().filename().string();
      if (name.rfind("~TL", 0) == 0 || name == "TOLVANE.JNL") found.push_back(entry.path());
    }
    return found;
  }

  const std::map<std::string, int> words_ = {{"ANIMALS.TL", 10}, {"CITIES.TL", 7}, {"RIVERS.TL", 4}};
  const std::string kAdditions = "Aanimals.tl\rcities.tl\rrivers.tl\r\rX";
};

TEST_F(AdditionKills, EveryKillDuringAdditionsIsFinishedByTheNextRun) {
  // How long three additions take when nobody kills them: the kills fall
  // anywhere within that.
  FreshDoor();
  auto start = Clock::now();
  ASSERT_EQ(Wait(Start(kAdditions)), 0) << ReadAll(root_ + "/out");
  auto clean = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
  ASSERT_EQ(ReadAll(door_ + "/CATEGORY/TOLVANE.SIZ"), "24\r\n");

  Random random(1789);
  int killed = 0, left_half_done = 0;
  for (int run = 0; run < kRuns; ++run) {
    FreshDoor();
    pid_t pid = Start(kAdditions);
    std::this_thread::sleep_for(std::chrono::microseconds(random.Below(static_cast<int>(clean) + 1)));
    kill(pid, SIGKILL);
    int status = Wait(pid);
    if (WIFSIGNALED(status)) ++killed;
    std::string at = "run " + std::to_string(run);
    if (fs::exists(door_ + "/TOLVANE.JNL")) ++left_half_done;
    // The next run finishes what the killed one left, before the menu.
    ASSERT_EQ(Wait(Start("X")), 0) << at << ": " << ReadAll(root_ + "/out");
    std::string total = ReadAll(door_ + "/CATEGORY/TOLVANE.SIZ");
    EXPECT_EQ(total, std::to_string(CatalogueWords()) + "\r\n") << at << ": the catalogue and the total disagree";
    EXPECT_EQ(Leftovers(), std::vector<std::string>{}) << at;
    if (HasFailure()) break;
  }
  std::printf("[ kills    ] %d runs of three additions, %d killed, %d of them halfway through a change\n",
              kRuns, killed, left_half_done);
  EXPECT_GT(killed, kRuns / 2);
  EXPECT_GT(left_half_done, 0) << "no kill fell inside a change: the test proves nothing";
}

}  // namespace
