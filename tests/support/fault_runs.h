// Runs a workflow of the tools once per host system call and error, with
// that call failing with that error (disk full, input/output error, too
// many open files, access denied), and checks what a sysop must be able to
// count on after each run: every data file is as it was before or as a clean run leaves it, no
// temporary file is left, and a run that did not end as the clean one did
// said what failed.
#ifndef TOLVANE_TESTS_FAULT_RUNS_H_
#define TOLVANE_TESTS_FAULT_RUNS_H_

#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fake_terminal.h"
#include "temp_door.h"

struct FaultRunReport {
  long calls = 0;         // host calls of the clean run, each failed once per error
  int runs = 0;           // runs made with a fault
  int ended_failing = 0;  // runs that stopped with a message
  int lost = 0;           // data files neither as before nor as after
  int left_temporaries = 0;
  int silent = 0;  // runs that ended otherwise than the clean one without a word
};

// A workflow: fills the door (prepare) and runs the tools' code with a
// fresh recording terminal, giving the exit code. next_run, when given, is
// the next run of a tool in the door after a run that failed or was killed:
// it finishes or takes back what that run left half-done.
struct Workflow {
  std::function<void(const TempDoor&)> prepare;
  std::function<int(FakeTerminal&)> run;
  std::function<int(FakeTerminal&)> next_run;
};

// Every file under the door's drive, by path below it, with its bytes.
std::map<std::string, std::string> DriveContents(const TempDoor& door);

// The errors a real host gives: a full disk, an input/output error, too
// many open files, access denied.
const std::vector<int> kHostErrors = {ENOSPC, EIO, EMFILE, EACCES};

FaultRunReport RunWithEveryCallFailing(const Workflow& workflow, std::string& first_problem,
                                       const std::vector<int>& errors = kHostErrors);

struct KillRunReport {
  long calls = 0;  // host calls of the clean run: the run is killed once before each
  int runs = 0;
  int killed = 0;        // runs that the kill stopped (the rest ended first)
  int torn = 0;          // groups of files that must agree, found apart
  int lost = 0;          // data files neither as before nor as after
  int left_temporaries = 0;
  int left_journals = 0;
};

// Kills the workflow right before each of its host calls in turn, as a kill
// or a power cut stops it, then makes the workflow's next run. Afterwards
// the files of each group in `together` (paths below the drive, such as
// "DOOR/TOLVANE.CTL") are all as before or all as after the clean run, every
// other data file is one or the other, and neither a temporary file nor a
// journal is left. POSIX only: the run is killed in a child process.
KillRunReport RunKilledAtEveryCall(const Workflow& workflow,
                                   const std::vector<std::vector<std::string>>& together,
                                   std::string& first_problem);

#endif  // TOLVANE_TESTS_FAULT_RUNS_H_
