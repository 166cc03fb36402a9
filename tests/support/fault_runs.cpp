// Fault injection at every host system call of a workflow.
#include "fault_runs.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>

#include "fake_terminal.h"
#include "platform/dos_host.h"
#include "platform/host_faults.h"
#include "toolkit/files.h"

namespace {

// Stands for an absent file and is compared like file contents, so a file that appears or vanishes
// counts as a change.
const char* const kMissing = "<missing>";


struct Outcome {
  int exit_code = 0;
  std::string message;
  bool light_red = false;
};

// Runs the workflow once with a fresh terminal and the host calls counted from zero. When
// failing_call is above zero, that call fails with error. ProgramEnded and OutOfKeys become the
// outcome, with -1 for running out of keys.
Outcome RunOnce(const Workflow& workflow, long failing_call, int error) {
  FakeTerminal terminal;
  Outcome outcome;
  CopyMeterRow = 0;  // a run before that ended in the middle of a copy left it on
  host::CountCalls();
  if (failing_call > 0) host::FailCall(failing_call, error);
  try {
    outcome.exit_code = workflow.run(terminal);
  } catch (const ProgramEnded& end) {
    outcome.exit_code = end.exit_code;
    outcome.message = end.message;
  } catch (const OutOfKeys&) {
    outcome.exit_code = -1;
    outcome.message = "waited for a key";
  }
  // The last screen is shown too, so a light-red message drawn without a later Show still counts.
  terminal.Show(TheScreen());  // the last screen counts too
  outcome.light_red = terminal.light_red_shown_;
  host::FailCall(0, 0);
  return outcome;
}

bool IsTemporary(const std::string& path) {
  // Compares the last path part with "~TL". A path without '/' gives rfind npos, plus 1 is 0, so
  // the whole name is checked.
  return path.compare(path.rfind('/') + 1, 3, "~TL") == 0;
}


// The next run after a failed or killed one, started as a new program is, in
// the door's directory; what it says is not looked at.
void RunNext(const Workflow& workflow, const TempDoor& door) {
  if (!workflow.next_run) return;
  dos::CloseAllHandles();  // those of the run before, which has ended
  // Maps the drives again, with the door's folder below root_ as the current directory, as a new
  // start would.
  door.MapDrives({{'C', ""}}, door.door_.substr(door.root_.size() + 1));
  // This run has no next run and no failing call, and its outcome is not used.
  RunOnce({workflow.prepare, workflow.next_run, {}}, 0, 0);
}

}  // namespace

std::map<std::string, std::string> DriveContents(const TempDoor& door) { return door.Snapshot(); }

FaultRunReport RunWithEveryCallFailing(const Workflow& workflow, std::string& first_problem,
                                       const std::vector<int>& errors) {
  FaultRunReport report;
  host::SkipDiskSyncs(true);
  std::map<std::string, std::string> before, after;
  Outcome clean;
  {
    TempDoor door;
    workflow.prepare(door);
    before = DriveContents(door);
    clean = RunOnce(workflow, 0, 0);
    report.calls = host::CallsCounted();
    after = DriveContents(door);
  }
  auto note = [&](const std::string& problem) {
    if (first_problem.empty()) first_problem = problem;
  };
  long kinds = static_cast<long>(errors.size());
  // Every call is tried with every errno. For example, with 2 errors and 30 calls there are 60
  // runs, and run 3 fails call 2 with errors[1].
  for (long run = 0; run < report.calls * kinds; ++run) {
    long call = run / kinds + 1;
    int error = errors[run % kinds];
    TempDoor door;
    workflow.prepare(door);
    Outcome outcome = RunOnce(workflow, call, error);
    ++report.runs;
    std::string where = "call " + std::to_string(call) + " failing with errno " +
                        std::to_string(error) + ": ";
    // Temporary files are cleared by the next run that holds the door;
    // without one, the failed run must leave none itself.
    RunNext(workflow, door);
    auto now = DriveContents(door);
    for (const auto& [name, unused] : now) {
      if (!IsTemporary(name)) continue;
      ++report.left_temporaries;
      note(where + "left " + name);
    }
    bool all_after = true;
    std::map<std::string, bool> seen;
    // Names come from all three states, so a file that vanished or newly appeared is checked as
    // well.
    for (const auto* state : {&before, &after, &now})
      for (const auto& [name, bytes] : *state) seen[name] = true;
    for (const auto& [name, unused] : seen) {
      if (IsTemporary(name)) continue;
      std::string was = before.count(name) ? before[name] : kMissing;
      std::string will = after.count(name) ? after[name] : kMissing;
      std::string is = now.count(name) ? now[name] : kMissing;
      if (is != will) all_after = false;
      // A file is lost when it matches neither the state before nor the state after. Any
      // difference from after also marks the run as not like the clean one.
      if (is != was && is != will) {
        ++report.lost;
        note(where + name + " is neither as before nor as after (" + std::to_string(is.size()) +
             " bytes; before " + std::to_string(was.size()) + ", after " +
             std::to_string(will.size()) + ")");
      }
    }
    // A run is silent when it ended differently from the clean run, in exit code or files, and
    // gave neither a message nor light-red text.
    bool as_clean = outcome.exit_code == clean.exit_code && all_after;
    bool said = !outcome.message.empty() || outcome.light_red;
    if (!outcome.message.empty()) ++report.ended_failing;
    if (!as_clean && !said) {
      ++report.silent;
      note(where + "ended with " + std::to_string(outcome.exit_code) + " and no word");
    }
  }
  host::SkipDiskSyncs(false);
  return report;
}

#ifndef _WIN32
namespace {
// Matches only a last path part of exactly "TOLVANE.JNL".
bool IsJournal(const std::string& path) { return path.compare(path.rfind('/') + 1, std::string::npos, "TOLVANE.JNL") == 0; }
}  // namespace

KillRunReport RunKilledAtEveryCall(const Workflow& workflow,
                                   const std::vector<std::vector<std::string>>& together,
                                   std::string& first_problem) {
  KillRunReport report;
  host::SkipDiskSyncs(true);
  std::map<std::string, std::string> before, after;
  {
    TempDoor door;
    workflow.prepare(door);
    before = DriveContents(door);
    RunOnce(workflow, 0, 0);
    report.calls = host::CallsCounted();
    after = DriveContents(door);
  }
  auto note = [&](const std::string& problem) {
    if (first_problem.empty()) first_problem = problem;
  };
  auto state = [](const std::map<std::string, std::string>& files, const std::string& name) {
    auto found = files.find(name);
    return found == files.end() ? std::string(kMissing) : found->second;
  };
  for (long call = 1; call <= report.calls; ++call) {
    TempDoor door;
    workflow.prepare(door);
    // Flushing before fork stops buffered output from being written by both the child and the
    // parent.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
      FakeTerminal terminal;
      host::CountCalls();
      // The child dies at the chosen call.
      host::FailCall(call, host::kKilledHere);
      try {
        workflow.run(terminal);
      } catch (...) {
      }
      // _exit keeps the child from running the test process's exit handlers and static
      // destructors.
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ++report.runs;
    // A child that reached _exit instead of dying by SIGKILL is not counted as killed.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++report.killed;
    RunNext(workflow, door);
    std::string where = "killed before call " + std::to_string(call) + ": ";
    auto now = DriveContents(door);
    std::map<std::string, bool> seen, grouped;
    for (const auto* files : {&before, &after, &now})
      for (const auto& [name, unused] : *files) seen[name] = true;
    // Each group must be entirely as before or entirely as after. A mixture, such as one file new
    // and another old, counts as torn.
    for (const auto& group : together) {
      bool all_before = true, all_after = true;
      for (const std::string& name : group) {
        grouped[name] = true;
        all_before = all_before && state(now, name) == state(before, name);
        all_after = all_after && state(now, name) == state(after, name);
      }
      if (all_before || all_after) continue;
      ++report.torn;
      note(where + group.front() + " and the files that go with it are apart");
    }
    for (const auto& [name, unused] : seen) {
      // A temporary or journal still present after the next run is reported. Grouped files skip
      // the lost check, because the group check covers them.
      if (now.count(name) != 0 && IsTemporary(name)) {
        ++report.left_temporaries;
        note(where + "left " + name);
      } else if (now.count(name) != 0 && IsJournal(name)) {
        ++report.left_journals;
        note(where + "left " + name);
      } else if (!grouped[name] && !IsTemporary(name) && !IsJournal(name)) {
        std::string is = state(now, name);
        if (is == state(before, name) || is == state(after, name)) continue;
        ++report.lost;
        note(where + name + " is neither as before nor as after");
      }
    }
  }
  host::SkipDiskSyncs(false);
  return report;
}
#endif
