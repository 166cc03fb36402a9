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
// fresh recording terminal, giving the exit code.
struct Workflow {
  std::function<void(const TempDoor&)> prepare;
  std::function<int(FakeTerminal&)> run;
};

// Every file under the door's drive, by path below it, with its bytes.
std::map<std::string, std::string> DriveContents(const TempDoor& door);

// The errors a real host gives: a full disk, an input/output error, too
// many open files, access denied.
const std::vector<int> kHostErrors = {ENOSPC, EIO, EMFILE, EACCES};

FaultRunReport RunWithEveryCallFailing(const Workflow& workflow, std::string& first_problem,
                                       const std::vector<int>& errors = kHostErrors);

#endif  // TOLVANE_TESTS_FAULT_RUNS_H_
