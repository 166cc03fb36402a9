// The layout conversion where only POSIX itself makes the case: another
// user's files in a sticky folder, a full disk from a file size limit, a
// namesake that differs only in case, a symbolic link, and kills (the
// runs that need a process of their own run in a child).
#include "convert/convert_layout.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert_layout_test.h"
#include "fake_terminal.h"
#include "fault_runs.h"
#include "temp_door.h"

namespace {

using namespace convert_layout_test;

// Originals this program may not erase, here another user's files in a
// sticky folder, stop the run before anything is made, copied or written,
// and each is named with the reason; so at the first release and when
// TOLVANE.CFG names CATEGORY already.
TEST_F(Convert, OriginalsItMayNotEraseStopTheRunBeforeAnyChange) {
  if (geteuid() != 0) GTEST_SKIP() << "handing the files to other users needs root";
  for (const std::string& settings : {kFirstReleaseSettings, kFirstReleaseSettings + "C:\\DOOR\\CATEGORY\r\n"}) {
    TempDoor door;
    PutFirstRelease(door);
    door.Put("TOLVANE.CFG", settings);
    ASSERT_EQ(chmod(door.root_.c_str(), 0755), 0);
    ASSERT_EQ(chmod(door.door_.c_str(), 01777), 0);
    for (const std::string& name : kOriginals) ASSERT_EQ(chown(door.Path(name).c_str(), 65533, 65533), 0);
    ASSERT_EQ(chown(door.Path("TOLVANE.CFG").c_str(), 65534, 65534), 0);
    auto before = door.Snapshot();
    int screen_pipe[2];
    ASSERT_EQ(pipe(screen_pipe), 0);
    pid_t child = fork();
    if (child == 0) {
      close(screen_pipe[0]);
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(9);
      int code = Run();
      std::string screen = RowsFrom(3);
      if (write(screen_pipe[1], screen.data(), screen.size()) < 0) _exit(8);
      _exit(code);
    }
    close(screen_pipe[1]);
    std::string screen;
    char buffer[512];
    for (ssize_t got; (got = read(screen_pipe[0], buffer, sizeof buffer)) > 0;) screen.append(buffer, got);
    close(screen_pipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << screen;
    EXPECT_EQ(door.Snapshot(), before) << screen;
    std::string expected;
    for (const std::string& name : kOriginals)
      expected += "Cannot move " + name + ": it may not be erased here: access denied.\n";
    EXPECT_EQ(screen, expected + "Nothing was changed.");
  }
}

// A full disk: the file size limit cuts the copy of the largest category
// file short. The cut copy is taken away again and nothing is erased.
TEST_F(Convert, ShortWriteErasesNothing) {
  TempDoor door;
  PutFirstRelease(door);
  door.Put("CATEGORY.002", CategoryBytes(2, 5000));
  auto before = door.Snapshot();
  std::string screen_file = door.root_ + "/screen";
  pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{3000, 3000};
    setrlimit(RLIMIT_FSIZE, &limit);
    int code = Run();
    std::ofstream(screen_file) << RowText(13);
    _exit(code);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream in(screen_file);
  std::string row13(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(row13, Padded("Cannot move CATEGORY.002: the copy came through short: file too large."));
  std::filesystem::remove(screen_file);
  for (const auto& [name, bytes] : before) EXPECT_EQ(door.Snapshot()[name], bytes) << name;
  EXPECT_FALSE(door.Exists("CATEGORY/CATEGORY.002"));
  EXPECT_EQ(door.Get("CATEGORY/CATEGORY.005"), CategoryBytes(5)) << "the other copies are whole";
}

// A door path the door could not tell from a namesake beside it that
// differs only in case: refused before anything is made or changed.
TEST_F(Convert, ANamesakeOfTheDoorChangesNothing) {
  TempDoor door("Door");
  door.MakeDir("../DOOR");
  std::string screen = RefusedBeforeAnyChange(door);
  EXPECT_NE(screen.find("Door and DOOR both answer"), std::string::npos) << screen;
  EXPECT_FALSE(door.Exists("../DOOR/CATEGORY"));
}

// CATEGORY that is the door's own directory under another name: every
// "copy" would be its original. Refused before anything is copied.
TEST_F(Convert, RefusesACategoryThatIsTheDoorItself) {
  TempDoor door;
  PutFirstRelease(door);
  ASSERT_EQ(symlink(".", door.Path("CATEGORY").c_str()), 0);
  auto before = door.Snapshot();
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(door.Snapshot(), before);
  EXPECT_EQ(door.Get("CATEGORY.001"), door.Get("CATEGORY/CATEGORY.001"));
}

// A conversion killed right before each of its system calls, as a kill or
// a power cut stops it, and then run again: the door's files are all as
// one clean run leaves them, no temporary file or journal is left. So at
// the first release, and with TOLVANE.CFG naming CATEGORY after a setup.
TEST_F(Convert, EveryKillIsFinishedByTheNextRun) {
  for (bool set_up : {false, true}) {
    Workflow workflow;
    workflow.prepare = [set_up](const TempDoor& door) {
      PutFirstRelease(door);
      if (!set_up) return;
      door.Put("TOLVANE.CFG", "15\r\n-2\r\nY\r\nC:\\DOOR\\CATEGORY\r\n");
      door.MakeDir("CATEGORY");
      door.Put("CATEGORY/TLCAT.ARJ", "archive");
    };
    workflow.run = [](FakeTerminal&) { return ConvertLayout(); };
    workflow.next_run = workflow.run;
    std::vector<std::string> door_files = {"DOOR/TOLVANE.CFG"};
    for (const std::string& name : kOriginals) {
      door_files.push_back("DOOR/" + name);
      door_files.push_back("DOOR/CATEGORY/" + name);
    }
    std::string problem;
    KillRunReport report = RunKilledAtEveryCall(workflow, {door_files}, problem);
    EXPECT_GT(report.calls, 50) << set_up;
    EXPECT_GT(report.killed, report.runs / 2) << "the kills must stop the runs they are meant for";
    EXPECT_EQ(report.torn, 0) << problem;
    EXPECT_EQ(report.lost, 0) << problem;
    EXPECT_EQ(report.left_temporaries, 0) << problem;
    EXPECT_EQ(report.left_journals, 0) << problem;
    std::printf("%ld calls, %d runs killed before one of them, %d killed, %d doors apart\n",
                report.calls, report.runs, report.killed, report.torn);
  }
}

}  // namespace
