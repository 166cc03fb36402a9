// The real tools under stress: tl-convert killed at random moments and then
// run again, and two tools at work in one door at the same time. The tools
// run without a terminal (keys from a file, the last screen into a file),
// which lets many runs fit into a short time. After every run the door's
// files are checked byte for byte: nothing lost, nothing split, nothing left
// half-written, no temporary file left behind.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "door_fixture.h"
#include "pty_screen.h"
#include "seeded_random.h"
#include "door_bytes.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWait = 10000;
constexpr int kRecordSize = 13;  // one catalogue record: length byte and 12 characters
constexpr int kWordSize = 102;   // one word record in a category file
const std::string kFirstReleaseCfg = "10\r\n5\r\nY\r\n";
const std::string kConvertedCfg = "10\r\n5\r\nY\r\nC:\\DOOR\\CATEGORY\r\n";

// The names a catalogue holds, in order; "<torn>" for a record that does not
// hold a name of 1 to 12 characters.
std::vector<std::string> Records(const std::string& catalogue) {
  std::vector<std::string> names;
  for (size_t at = 0; at + kRecordSize <= catalogue.size(); at += kRecordSize) {
    size_t length = static_cast<unsigned char>(catalogue[at]);
    names.push_back(length >= 1 && length <= 12 ? catalogue.substr(at + 1, length) : "<torn>");
  }
  return names;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return "<missing>";
  std::string bytes(static_cast<size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A tool started without a terminal: keys from input_path, the last screen
// and any message into output_path.
pid_t Spawn(const std::string& program, const std::string& cwd, const std::string& drives,
            const std::string& input_path, const std::string& output_path) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("TOLVANE_DRIVES=", 0) != 0) env.push_back(*e);
  env.push_back("TOLVANE_DRIVES=" + drives);
  std::vector<char*> envp;
  for (auto& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program_copy = program;
  char* argv[] = {program_copy.data(), nullptr};
  int in = open(input_path.c_str(), O_RDONLY | O_CLOEXEC);
  int out = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (in < 0 || out < 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    execve(program_copy.c_str(), argv, envp.data());
    _exit(127);
  }
  close(in);
  close(out);
  return pid;
}

// Waits until the child has ended, at most timeout_ms; one still running
// then is killed. True when it ended by itself, with its status.
bool Reap(pid_t pid, int timeout_ms, int& status) {
  int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd >= 0) {
    pollfd ready = {fd, POLLIN, 0};
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    int result = 0;
    do {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      result = poll(&ready, 1, static_cast<int>(std::max<int64_t>(left.count(), 0)));
    } while (result < 0 && errno == EINTR);
    close(fd);
    if (result == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return false;
    }
  } else {  // no process descriptors: look again and again until the deadline
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

struct Outcome {
  int exit_code = -1;  // -1: killed, or did not end in time
  std::string output;
};

class DurabilityE2e : public DoorFixture {
 protected:
  std::string Drives() const { return "C=" + root_; }
  // Input and output files live at the drive's root, outside the door.
  pid_t Start(const std::string& program, const std::string& keys, const std::string& tag) {
    WriteAll(root_ + "/keys-" + tag, keys);
    return Spawn(program, door_, Drives(), root_ + "/keys-" + tag, root_ + "/out-" + tag);
  }
  Outcome Finish(pid_t pid, const std::string& tag) {
    Outcome outcome;
    int status = 0;
    if (pid > 0 && Reap(pid, kWait, status) && WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
    outcome.output = ReadAll(root_ + "/out-" + tag);
    return outcome;
  }
  Outcome Run(const std::string& program, const std::string& keys, const std::string& tag) {
    return Finish(Start(program, keys, tag), tag);
  }
  void FreshDoor() {
    fs::remove_all(door_);
    fs::create_directories(door_);
  }
  std::set<std::string> Listing(const std::string& dir) const {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) names.insert(entry.path().filename());
    return names;
  }
  // Every temporary file anywhere in the door.
  std::vector<std::string> Temporaries() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(door_))
      if (entry.path().filename().string().rfind("~TL", 0) == 0) found.push_back(entry.path());
    return found;
  }
};

// ---- tl-convert killed at any moment ----

// Where the kills landed, judged by the door right after each.
struct KillTally {
  int runs = 0, finished_first = 0, before_copying = 0, while_copying = 0, after_settings = 0,
      erasing_unfinished = 0;
};

class DurabilityConvertKilled : public DurabilityE2e {
 protected:
  void SetUp() override {
    DurabilityE2e::SetUp();
    Random random(2024);
    // One category file of several megabytes (30,840 words), whose copy
    // takes a while, and a few small ones; a catalogue and a total that
    // match them.
    originals_["CATEGORY.001"] = random.Bytes(3 * 1024 * 1024);
    originals_["CATEGORY.002"] = random.Bytes(10 * kWordSize);
    originals_["CATEGORY.003"] = random.Bytes(7 * kWordSize + 5);
    originals_["CATEGORY.017"] = random.Bytes(3 * kWordSize);
    originals_["CATEGORY.060"] = random.Bytes(kWordSize);
    std::string catalogue;
    long words = 0;
    for (const auto& [name, bytes] : originals_) {
      catalogue += Record(name);
      words += static_cast<long>(bytes.size() / kWordSize);
    }
    originals_["TOLVANE.CAT"] = catalogue;
    originals_["TOLVANE.SIZ"] = std::to_string(words) + "\r\n";
  }
  void PutFirstRelease() {
    FreshDoor();
    Put("TOLVANE.CFG", kFirstReleaseCfg);
    for (const auto& [name, bytes] : originals_) Put(name, bytes);
  }
  // The names in dir whose bytes differ from the original's.
  std::vector<std::string> Damaged(const std::string& dir) const {
    std::vector<std::string> damaged;
    for (const auto& [name, bytes] : originals_)
      if (ReadAll(dir + "/" + name) != bytes) damaged.push_back(name);
    return damaged;
  }
  void CheckKillAndRerun(int status, const std::string& at, KillTally& tally);
  std::string Describe(const std::vector<std::string>& names) const {
    std::string text;
    for (const auto& name : names) text += " " + name;
    return text;
  }

  std::map<std::string, std::string> originals_;
};

// Watches the door, and CATEGORY once it is made, for files made, renamed
// into place and erased: the steps of a conversion, at which a run can be
// killed on purpose.
class DoorEvents {
 public:
  explicit DoorEvents(const std::string& door) : door_(door) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) door_watch_ = inotify_add_watch(fd_, door_.c_str(), kMask);
  }
  ~DoorEvents() {
    if (fd_ >= 0) close(fd_);
  }
  DoorEvents(const DoorEvents&) = delete;
  DoorEvents& operator=(const DoorEvents&) = delete;
  bool ok() const { return fd_ >= 0 && door_watch_ >= 0; }

  // Waits until count events have come in all, or the child behind pidfd
  // has ended, at most timeout_ms; the events seen so far.
  int WaitFor(int count, int pidfd, int timeout_ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
      Drain();
      if (seen_ >= count) return seen_;
      pollfd ready[2] = {{fd_, POLLIN, 0}, {pidfd, POLLIN, 0}};
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return seen_;
      int result = poll(ready, 2, static_cast<int>(left.count()));
      if (result > 0 && (ready[1].revents & POLLIN) != 0) {
        Drain();
        return seen_;
      }
    }
  }

 private:
  static constexpr uint32_t kMask = IN_CREATE | IN_MOVED_TO | IN_DELETE;
  void Drain() {
    alignas(inotify_event) char buffer[8192];
    for (;;) {
      ssize_t length = read(fd_, buffer, sizeof buffer);
      if (length <= 0) return;
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        ++seen_;
        if (event->wd == door_watch_ && (event->mask & IN_CREATE) != 0 && (event->mask & IN_ISDIR) != 0 &&
            event->len > 0 && std::string(event->name) == "CATEGORY")
          inotify_add_watch(fd_, (door_ + "/CATEGORY").c_str(), kMask);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

  std::string door_;
  int fd_ = -1;
  int door_watch_ = -1;
  int seen_ = 0;
};

// The door must run from one whole set of files at every moment: the
// first-release files beside it while TOLVANE.CFG has three lines, the
// copies in CATEGORY once it has four. A rerun that nobody kills must then
// leave the door as one clean run does.
void DurabilityConvertKilled::CheckKillAndRerun(int status, const std::string& at, KillTally& tally) {
  ++tally.runs;
  std::string settings = Get("TOLVANE.CFG");
  bool category_used = fs::exists(door_ + "/CATEGORY") && !Listing(door_ + "/CATEGORY").empty();
  if (WIFEXITED(status)) {
    ++tally.finished_first;
    EXPECT_EQ(WEXITSTATUS(status), 0) << at << "\n" << ReadAll(root_ + "/out-kill");
  } else if (settings == kFirstReleaseCfg) {
    ++(category_used ? tally.while_copying : tally.before_copying);
  } else {
    ++tally.after_settings;
  }
  if (settings == kFirstReleaseCfg) {
    std::vector<std::string> damaged = Damaged(door_);
    EXPECT_TRUE(damaged.empty()) << at << ": originals changed before TOLVANE.CFG named CATEGORY:"
                                 << Describe(damaged);
  } else if (settings == kConvertedCfg) {
    std::vector<std::string> damaged = Damaged(door_ + "/CATEGORY");
    EXPECT_TRUE(damaged.empty()) << at << ": TOLVANE.CFG names CATEGORY, whose copies are not whole:"
                                 << Describe(damaged);
    bool left = false;
    for (const auto& [name, bytes] : originals_) {
      if (!fs::exists(door_ + "/" + name)) continue;
      EXPECT_EQ(ReadAll(door_ + "/" + name), bytes) << at << ": " << name << " left changed";
      left = true;
    }
    tally.erasing_unfinished += left && !WIFEXITED(status);
  } else {
    ADD_FAILURE() << at << ": TOLVANE.CFG holds " << testing::PrintToString(settings);
  }

  Outcome rerun = Run(TL_CONVERT_PATH, "", "rerun");
  EXPECT_EQ(rerun.exit_code, 0) << at << "; the rerun said:\n" << rerun.output;
  EXPECT_EQ(Get("TOLVANE.CFG"), kConvertedCfg) << at;
  EXPECT_EQ(Listing(door_), (std::set<std::string>{"CATEGORY", "TOLVANE.CFG"})) << at;
  std::set<std::string> expected;
  for (const auto& entry : originals_) expected.insert(entry.first);
  EXPECT_EQ(Listing(door_ + "/CATEGORY"), expected) << at;
  std::vector<std::string> damaged = Damaged(door_ + "/CATEGORY");
  EXPECT_TRUE(damaged.empty()) << at << ": copies not whole:" << Describe(damaged);
  EXPECT_EQ(Temporaries(), std::vector<std::string>{}) << at;
}

void PrintTally(const char* how, const KillTally& tally) {
  std::printf("[ kills    ] %d runs %s: %d finished before the kill, %d killed before copying, "
              "%d while copying, %d after TOLVANE.CFG was written (%d of them with originals "
              "still beside the door)\n",
              tally.runs, how, tally.finished_first, tally.before_copying, tally.while_copying,
              tally.after_settings, tally.erasing_unfinished);
}

// 200 runs killed after a random delay from 0 to 1.2 times a clean run's
// time, and 50 killed right after a random one of the steps a clean run
// makes on the disk, which reaches the short stretch after TOLVANE.CFG is
// written far more often than a delay does.
TEST_F(DurabilityConvertKilled, EveryKillIsFinishedByTheNextRun) {
  constexpr int kTimedRuns = 200, kStepRuns = 50;
  // Clean runs, timed, to spread the kills over a run's duration (the
  // median of three), and with their steps counted.
  std::vector<Clock::duration> clean;
  int steps = 0;
  for (int i = 0; i < 3; ++i) {
    PutFirstRelease();
    DoorEvents events(door_);
    ASSERT_TRUE(events.ok());
    auto started = Clock::now();
    pid_t pid = Start(TL_CONVERT_PATH, "", "clean");
    ASSERT_GT(pid, 0);
    int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    ASSERT_GE(pidfd, 0);
    // Followed as it goes: CATEGORY is watched from when it is made.
    steps = std::max(steps, events.WaitFor(1 << 30, pidfd, kWait));
    close(pidfd);
    Outcome outcome = Finish(pid, "clean");
    clean.push_back(Clock::now() - started);
    ASSERT_EQ(outcome.exit_code, 0) << outcome.output;
    ASSERT_EQ(Get("TOLVANE.CFG"), kConvertedCfg);
    ASSERT_EQ(Damaged(door_ + "/CATEGORY"), std::vector<std::string>{});
  }
  ASSERT_GT(steps, 10) << "the steps of a clean run are not seen";
  std::sort(clean.begin(), clean.end());
  auto longest = std::chrono::duration_cast<std::chrono::microseconds>(clean[1]).count() * 12 / 10;

  Random random(7);
  KillTally timed, stepped;
  for (int run = 0; run < kTimedRuns + kStepRuns && !HasFailure(); ++run) {
    PutFirstRelease();
    std::string at = "run " + std::to_string(run);
    int status = 0;
    if (run < kTimedRuns) {
      auto delay = std::chrono::microseconds(random.Next() % static_cast<uint32_t>(longest + 1));
      auto started = Clock::now();
      pid_t pid = Start(TL_CONVERT_PATH, "", "kill");
      ASSERT_GT(pid, 0);
      std::this_thread::sleep_until(started + delay);  // the input: when the kill comes
      kill(pid, SIGKILL);
      ASSERT_TRUE(Reap(pid, kWait, status));
      CheckKillAndRerun(status, at + ", killed after " + std::to_string(delay.count()) + " us", timed);
    } else {
      int step = 1 + random.Below(steps);
      DoorEvents events(door_);
      ASSERT_TRUE(events.ok());
      pid_t pid = Start(TL_CONVERT_PATH, "", "kill");
      ASSERT_GT(pid, 0);
      int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
      events.WaitFor(step, pidfd, kWait);
      kill(pid, SIGKILL);
      if (pidfd >= 0) close(pidfd);
      ASSERT_TRUE(Reap(pid, kWait, status));
      CheckKillAndRerun(status, at + ", killed after step " + std::to_string(step), stepped);
    }
  }
  PrintTally(("after a delay of 0.." + std::to_string(longest) + " us").c_str(), timed);
  PrintTally(("after a step (1.." + std::to_string(steps) + ")").c_str(), stepped);
  RecordProperty("killed_before_copying", timed.before_copying + stepped.before_copying);
  RecordProperty("killed_while_copying", timed.while_copying + stepped.while_copying);
  RecordProperty("killed_after_settings", timed.after_settings + stepped.after_settings);
  // The kills must reach every stage, or the test proves little.
  EXPECT_GT(timed.before_copying + stepped.before_copying, 0);
  EXPECT_GT(timed.while_copying + stepped.while_copying, 0);
  EXPECT_GT(timed.after_settings + stepped.after_settings, 0);
}

// ---- Two tools at once ----

// A configured door whose CATEGORY holds small category files: W01.TL holds
// 1 word, W02.TL 2 words and so on, each with a few bytes over.
class DurabilityTwoTools : public DurabilityE2e {
 protected:
  static constexpr int kFiles = 30;
  static std::string FileName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "W%02d.TL", n);
    return name;
  }
  void PutConfiguredDoor() {
    FreshDoor();
    Put("TOLVANE.CFG", kConvertedCfg);
    Put("TOLVANE.CTL", "SYSOPFIRST Ann\r\nSYSOPLAST Smith\r\n");
    fs::create_directories(door_ + "/CATEGORY");
    for (int n = 1; n <= kFiles; ++n) Put("CATEGORY/" + FileName(n), std::string(n * kWordSize + n % 7, 'w'));
    Put("CATEGORY/BASE.TL", std::string(40 * kWordSize, 'b'));
    Put("CATEGORY/TOLVANE.CAT", Record("BASE.TL"));
    Put("CATEGORY/TOLVANE.SIZ", "40\r\n");
  }
  static int Words(const std::string& name) {
    if (name == "BASE.TL") return 40;
    return std::stoi(name.substr(1, 2));
  }
};

struct Session {
  std::vector<std::string> names;
  int exit_code = -1;
  std::string screen, raw;
  bool busy_said = false;
};

// One tl-utils in a terminal: A, then, once both tools show the prompt for
// a name and the stagger has passed, the names, ENTER alone and X.
void AddInTerminal(const PtyScreen::Options& options, Session& session, std::barrier<>& both_ready,
                   std::chrono::microseconds stagger) {
  PtyScreen screen;
  bool ready = screen.Start(TL_UTILS_PATH, options) && screen.WaitForText(7, 16, "Exit and Save", kWait);
  if (ready) screen.Type("a");
  ready = ready && screen.WaitForText(1, 11, "Name of Category File(s) to Add?", kWait);
  both_ready.arrive_and_wait();
  if (!ready) {
    session.screen = screen.Text();
    return;
  }
  std::this_thread::sleep_for(stagger);  // the input: how far apart they type
  std::string keys;
  for (const auto& name : session.names) keys += name + "\r";
  screen.Type(keys + "\rx");
  int status = 0;
  if (screen.WaitExit(kWait, status) && WIFEXITED(status)) session.exit_code = WEXITSTATUS(status);
  session.screen = screen.Text();
  session.raw = screen.raw_output();
  session.busy_said = session.raw.find("another tool") != std::string::npos;
}

// Two sysops add 15 names each at the same time. Every name must end up in
// the catalogue exactly once, unless its tool said the door was busy, and the
// total must count every catalogued file once.
TEST_F(DurabilityTwoTools, AdditionsAtOnceLoseNoRecord) {
  constexpr int kRepeats = 10;
  // How often the catalogue passes from one tool's records to the other's:
  // more than once a repeat shows the additions really went on together.
  int busy_reports = 0, turns = 0;
  for (int repeat = 0; repeat < kRepeats; ++repeat) {
    PutConfiguredDoor();
    Random random(100 + repeat);
    Session first, second;
    // Typed in lower case, as a sysop may: the records are upper case.
    for (int n = 1; n <= kFiles; ++n) {
      std::string name = FileName(n);
      if (n % 3 == 0) std::transform(name.begin(), name.end(), name.begin(), ::tolower);
      (n <= kFiles / 2 ? first : second).names.push_back(name);
    }
    auto stagger = std::chrono::microseconds(random.Below(5000));
    std::barrier both_ready(2);
    std::thread one([&] { AddInTerminal(InDoor(), first, both_ready, {}); });
    std::thread two([&] { AddInTerminal(InDoor(), second, both_ready, stagger); });
    one.join();
    two.join();
    std::string at = "repeat " + std::to_string(repeat);
    EXPECT_EQ(first.exit_code, 0) << at << "\n" << first.screen;
    EXPECT_EQ(second.exit_code, 0) << at << "\n" << second.screen;
    busy_reports += first.busy_said + second.busy_said;

    std::string catalogue = Get("CATEGORY/TOLVANE.CAT");
    EXPECT_EQ(catalogue.size() % kRecordSize, 0u) << at << ": " << catalogue.size() << " bytes";
    std::map<std::string, int> seen;
    int owner = 0;  // whose record came last: 1 or 2, 0 for none yet
    for (const auto& name : Records(catalogue)) {
      ++seen[name];
      if (name == "BASE.TL" || name == "<torn>") continue;
      int now = Words(name) <= kFiles / 2 ? 1 : 2;
      turns += owner != 0 && now != owner;
      owner = now;
    }
    long total = 0;
    for (const auto& [name, count] : seen) {
      EXPECT_EQ(count, 1) << at << ": " << name << " catalogued " << count << " times";
      if (name != "<torn>") total += Words(name);
    }
    EXPECT_EQ(seen.count("BASE.TL"), 1u) << at << ": the record there before is gone";
    for (const Session* session : {&first, &second})
      for (std::string name : session->names) {
        std::transform(name.begin(), name.end(), name.begin(), ::toupper);
        if (seen.count(name) == 0) {
          EXPECT_TRUE(session->busy_said) << at << ": " << name << " is missing and its tool never said "
                                          << "the door was busy";
        }
      }
    EXPECT_EQ(Get("CATEGORY/TOLVANE.SIZ"), std::to_string(total) + "\r\n") << at;
    EXPECT_EQ(Temporaries(), std::vector<std::string>{}) << at;
    if (HasFailure()) break;
  }
  std::printf("[ additions] %d repeats of 2 x 15 additions at once, %d busy reports, %d turns "
              "between the tools' records\n",
              kRepeats, busy_reports, turns);
}

// Two sysops answer the setup dialog differently and save at the same time:
// TOLVANE.CTL and TOLVANE.CFG must both come from one of them, whole.
TEST_F(DurabilityTwoTools, SavesAtOnceComeFromOneRun) {
  const std::string keys[2] = {
      "COne\rSmith\rFirst BBS\rCOM1\rn\r9\r11\r-1\ry\rX",
      "CTwo\rJones\rSecond BBS\rCOM2\ry\r9\r22\r-2\rn\rX",
  };
  // Each run alone first: the pair of files it writes.
  std::pair<std::string, std::string> alone[2];
  for (int i = 0; i < 2; ++i) {
    FreshDoor();
    Outcome outcome = Run(TL_UTILS_PATH, keys[i], "alone");
    ASSERT_EQ(outcome.exit_code, 0) << outcome.output;
    alone[i] = {Get("TOLVANE.CTL"), Get("TOLVANE.CFG")};
    ASSERT_NE(alone[i].first.find(i == 0 ? "SYSOPFIRST One" : "SYSOPFIRST Two"), std::string::npos);
  }
  ASSERT_NE(alone[0], alone[1]);

  constexpr int kRepeats = 20;
  int won[2] = {0, 0}, refused = 0;
  for (int repeat = 0; repeat < kRepeats; ++repeat) {
    FreshDoor();
    Random random(300 + repeat);
    int leader = random.Below(2);
    auto stagger = std::chrono::microseconds(random.Below(3000));
    pid_t pids[2];
    pids[leader] = Start(TL_UTILS_PATH, keys[leader], "save" + std::to_string(leader));
    std::this_thread::sleep_for(stagger);  // the input: how far apart they start
    pids[1 - leader] = Start(TL_UTILS_PATH, keys[1 - leader], "save" + std::to_string(1 - leader));
    std::string at = "repeat " + std::to_string(repeat);
    for (int i = 0; i < 2; ++i) {
      Outcome outcome = Finish(pids[i], "save" + std::to_string(i));
      // A save that found the door busy too long says so and ends with the
      // input; it must then have written nothing.
      bool not_saved = outcome.output.find("Not saved") != std::string::npos;
      refused += not_saved;
      EXPECT_TRUE(outcome.exit_code == 0 || (outcome.exit_code == 1 && not_saved))
          << at << ", run " << i << " ended " << outcome.exit_code << ":\n" << outcome.output;
    }
    std::pair<std::string, std::string> files = {Get("TOLVANE.CTL"), Get("TOLVANE.CFG")};
    if (files == alone[0]) {
      ++won[0];
    } else if (files == alone[1]) {
      ++won[1];
    } else {
      ADD_FAILURE() << at << ": the files come from no one run:\nTOLVANE.CTL "
                    << testing::PrintToString(files.first) << "\nTOLVANE.CFG "
                    << testing::PrintToString(files.second);
    }
    EXPECT_EQ(Temporaries(), std::vector<std::string>{}) << at;
    if (HasFailure()) break;
  }
  std::printf("[ saves    ] %d repeats: run One's files %d times, run Two's %d times, %d saves "
              "refused as busy\n",
              kRepeats, won[0], won[1], refused);
}

// tl-convert moving a first-release door while tl-utils catalogues in it.
class DurabilityConvertBesideAddition : public DurabilityE2e {
 protected:
  void PutFirstRelease() {
    FreshDoor();
    Put("TOLVANE.CFG", kFirstReleaseCfg);
    Put("TOLVANE.CTL", "SYSOPFIRST Ann\r\nSYSOPLAST Smith\r\n");
    for (const auto& [name, words] : words_) Put(name, std::string(words * kWordSize + 3, 'q'));
    Put("TOLVANE.CAT", Record("CATEGORY.001"));
    Put("TOLVANE.SIZ", std::to_string(words_.at("CATEGORY.001")) + "\r\n");
  }
  // How long a clean conversion of this door takes.
  Clock::duration CleanConversion() {
    PutFirstRelease();
    auto started = Clock::now();
    Outcome outcome = Run(TL_CONVERT_PATH, "", "clean");
    auto took = Clock::now() - started;
    EXPECT_EQ(outcome.exit_code, 0) << outcome.output;
    return took;
  }
  // Starts tl-utils, and tl-convert once the addition has landed in the
  // catalogue beside the door (at most kWait ms later), while tl-utils
  // still runs: the conversion must carry the addition into CATEGORY.
  void StartAfterTheAddition(const std::string& keys, pid_t& utils, pid_t& convert) {
    DoorEvents events(door_);
    ASSERT_TRUE(events.ok());
    utils = Start(TL_UTILS_PATH, keys, "utils");
    int utils_fd = static_cast<int>(syscall(SYS_pidfd_open, utils, 0));
    auto deadline = Clock::now() + std::chrono::milliseconds(kWait);
    for (int seen = 0; Records(Get("TOLVANE.CAT")).size() < 2 && Clock::now() < deadline;) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      int now = events.WaitFor(seen + 1, utils_fd, static_cast<int>(left.count()));
      if (now == seen) break;  // tl-utils ended, or time is up
      seen = now;
    }
    if (utils_fd >= 0) close(utils_fd);
    convert = Start(TL_CONVERT_PATH, "", "convert");
  }
  // Both started apart by a seeded offset, either one first, and once more
  // with the conversion started right after the addition landed; then the
  // door must hold one catalogue: in CATEGORY once TOLVANE.CFG names it,
  // beside the door before, whose total counts each of its files once. The
  // addition must have landed in at least one repeat: that is the
  // interleaving this test is for.
  void RunTogether(const std::string& keys, int repeats) {
    auto clean = std::chrono::duration_cast<std::chrono::microseconds>(CleanConversion());
    int landed = 0;
    for (int repeat = 0; repeat <= repeats; ++repeat) {
      PutFirstRelease();
      Random random(500 + repeat);
      bool forced = repeat == repeats;
      bool convert_first = !forced && random.Below(2) == 0;
      auto stagger = std::chrono::microseconds(random.Next() % static_cast<uint32_t>(clean.count() + 1));
      pid_t convert = -1, utils = -1;
      if (forced) {
        StartAfterTheAddition(keys, utils, convert);
      } else {
        if (convert_first) convert = Start(TL_CONVERT_PATH, "", "convert");
        else utils = Start(TL_UTILS_PATH, keys, "utils");
        std::this_thread::sleep_for(stagger);  // the input: how far apart they start
        if (convert_first) utils = Start(TL_UTILS_PATH, keys, "utils");
        else convert = Start(TL_CONVERT_PATH, "", "convert");
      }
      Outcome converted = Finish(convert, "convert");
      Outcome added = Finish(utils, "utils");
      std::string at = "repeat " + std::to_string(repeat) +
                       (forced ? ", tl-convert after the addition landed"
                               : (convert_first ? ", tl-convert " : ", tl-utils ") + std::string("first by ") +
                                     std::to_string(stagger.count()) + " us");
      EXPECT_EQ(converted.exit_code, 0) << at << "\n" << converted.output;
      EXPECT_EQ(added.exit_code, 0) << at << "\n" << added.output;
      EXPECT_EQ(Get("TOLVANE.CFG"), kConvertedCfg) << at;
      EXPECT_FALSE(fs::exists(door_ + "/TOLVANE.CAT"))
          << at << ": a catalogue beside the door as well as in CATEGORY, holding "
          << testing::PrintToString(Records(Get("TOLVANE.CAT")));
      EXPECT_FALSE(fs::exists(door_ + "/TOLVANE.SIZ")) << at << ": a total beside the door: "
                                                       << testing::PrintToString(Get("TOLVANE.SIZ"));
      std::string catalogue = Get("CATEGORY/TOLVANE.CAT");
      EXPECT_EQ(catalogue.size() % kRecordSize, 0u) << at;
      std::map<std::string, int> seen;
      for (const auto& name : Records(catalogue)) ++seen[name];
      EXPECT_EQ(seen.count("CATEGORY.001"), 1u) << at;
      long total = 0;
      for (const auto& [name, count] : seen) {
        EXPECT_EQ(count, 1) << at << ": " << name;
        EXPECT_EQ(words_.count(name), 1u) << at << ": " << name;
        if (words_.count(name) != 0) total += words_.at(name);
      }
      EXPECT_EQ(Get("CATEGORY/TOLVANE.SIZ"), std::to_string(total) + "\r\n") << at;
      EXPECT_EQ(Temporaries(), std::vector<std::string>{}) << at;
      if (forced) {
        EXPECT_GT(seen.size(), 1u) << at << ": the addition that landed first was lost";
      }
      landed += seen.size() > 1;
      if (HasFailure()) return;
    }
    EXPECT_GT(landed, 0) << "the addition landed in no repeat";
    std::printf("[ convert+A] %d repeats: the addition landed in %d\n", repeats + 1, landed);
  }

  // First-release category files, and one more beside them under a name of
  // the sysop's own, with their word counts.
  const std::map<std::string, int> words_ = {
      {"CATEGORY.001", 9000}, {"CATEGORY.002", 5}, {"CATEGORY.003", 7}, {"EXTRA.TL", 11}};
};

// The addition names a first-release category file, which moves into CATEGORY.
TEST_F(DurabilityConvertBesideAddition, CatalogueIsNeverSplit) {
  RunTogether("ACATEGORY.002\r\rX", 12);
}

// The addition names a category file that stays beside the door.
TEST_F(DurabilityConvertBesideAddition, AdditionOfAFileBesideTheDoorNeverSplitsTheCatalogue) {
  RunTogether("AEXTRA.TL\r\rX", 10);
}

}  // namespace
