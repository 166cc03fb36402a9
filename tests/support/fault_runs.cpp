// Fault injection at every host system call of a workflow.
#include "fault_runs.h"

#include <cerrno>

#include "fake_terminal.h"
#include "platform/host_faults.h"

namespace {

const char* const kMissing = "<missing>";


struct Outcome {
  int exit_code = 0;
  std::string message;
  bool light_red = false;
};

Outcome RunOnce(const Workflow& workflow, long failing_call, int error) {
  FakeTerminal terminal;
  Outcome outcome;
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
  terminal.Show(TheScreen());  // the last screen counts too
  outcome.light_red = terminal.light_red_shown_;
  host::FailCall(0, 0);
  return outcome;
}

bool IsTemporary(const std::string& path) {
  return path.compare(path.rfind('/') + 1, 3, "~TL") == 0;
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
  for (long run = 0; run < report.calls * kinds; ++run) {
    long call = run / kinds + 1;
    int error = errors[run % kinds];
    TempDoor door;
    workflow.prepare(door);
    Outcome outcome = RunOnce(workflow, call, error);
    ++report.runs;
    std::string where = "call " + std::to_string(call) + " failing with errno " +
                        std::to_string(error) + ": ";
    auto now = DriveContents(door);
    bool all_after = true;
    std::map<std::string, bool> seen;
    for (const auto* state : {&before, &after, &now})
      for (const auto& [name, bytes] : *state) seen[name] = true;
    for (const auto& [name, unused] : seen) {
      if (IsTemporary(name)) {
        if (now.count(name) != 0) {
          ++report.left_temporaries;
          note(where + "left " + name);
        }
        continue;
      }
      std::string was = before.count(name) ? before[name] : kMissing;
      std::string will = after.count(name) ? after[name] : kMissing;
      std::string is = now.count(name) ? now[name] : kMissing;
      if (is != will) all_after = false;
      if (is != was && is != will) {
        ++report.lost;
        note(where + name + " is neither as before nor as after (" + std::to_string(is.size()) +
             " bytes; before " + std::to_string(was.size()) + ", after " +
             std::to_string(will.size()) + ")");
      }
    }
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
