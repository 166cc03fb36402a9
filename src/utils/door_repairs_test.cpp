// The recount and the removal on real doors: what they write, what they
// refuse, and that a failing or killed run leaves the catalogue and the word
// total as they were or as a whole run leaves them, never apart.
#include "utils/door_repairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <functional>

#include "fake_terminal.h"
#include "fault_runs.h"
#include "platform/dos.h"
#include "platform/dos_host.h"
#include "recorded_report.h"
#include "temp_door.h"
#include "utils/main_menu.h"
#include "door_bytes.h"

namespace {

// Builds the door every case starts from: the catalogue names ANIMALS, PLANTS.TL and TOOLS, and
// TOLVANE.SIZ holds 17, the sum the cases expect (10 + 5 + 2, as removing PLANTS.TL leaves 12).
void Door(const TempDoor& door) {
  door.Put("TOLVANE.CTL", "ctl\r\n");
  // The fourth line names the category directory the repairs enter; the first-release test leaves
  // it out, so the door's own directory is used.
  door.Put("TOLVANE.CFG", "10\r\n5\r\nY\r\nC:\\DOOR\\CATEGORY\r\n");
  door.MakeDir("CATEGORY");
  door.Put("CATEGORY/TOLVANE.CAT", Record("ANIMALS") + Record("PLANTS.TL") + Record("TOOLS"));
  door.Put("CATEGORY/ANIMALS", Words(10));
  door.Put("CATEGORY/PLANTS.TL", Words(5) + "over");
  door.Put("CATEGORY/TOOLS", Words(2));
  door.Put("CATEGORY/TOLVANE.SIZ", "17\r\n");
}

struct Outcome {
  int exit_code = -1;
  std::string message;  // a failure that ended the program
  std::string report;
  std::vector<RecordedReport::Entry> findings;
};

// A repair that ends the program is caught as ProgramEnded, keeping its exit code and message, so
// each case can check that a run gave its answer without a fatal message. The RecordedReport lives
// across the call and gathers every report line it makes.
Outcome RunRepair(const std::function<int()>& repair) {
  Outcome outcome;
  RecordedReport report;
  try {
    outcome.exit_code = repair();
  } catch (const ProgramEnded& end) {
    outcome.exit_code = end.exit_code;
    outcome.message = end.message;
  }
  outcome.report = report.Text();
  outcome.findings = report.Findings();
  return outcome;
}

// Matches by substring within findings of one kind only, so a case's text may be a fragment of the
// line, but a right text under the wrong kind fails.
bool Says(const Outcome& outcome, LineKind kind, const std::string& text) {
  for (const auto& finding : outcome.findings)
    if (finding.kind == kind && finding.text.find(text) != std::string::npos) return true;
  return false;
}

struct RecountCase {
  const char* what;
  std::function<void(const TempDoor&)> plant;
  int exit_code;
  std::string total;  // TOLVANE.SIZ afterwards
  LineKind kind;
  std::string says;
};

// In every refused case TOLVANE.SIZ stays at 17, which shows that nothing was written. "No
// catalogue" gives 0, because a missing catalogue counts as zero files.
TEST(Recount, WritesTheSumOrNothing) {
  const RecountCase cases[] = {
      {"a total that disagrees", [](const TempDoor& d) { d.Put("CATEGORY/TOLVANE.SIZ", "12\r\n"); }, 0, "17\r\n",
       LineKind::kPlain, "C:\\DOOR\\CATEGORY\\TOLVANE.SIZ: the word total was 12, is now 17 (3 catalogued files)."},
      {"no total", [](const TempDoor& d) { std::remove(d.Path("CATEGORY/TOLVANE.SIZ").c_str()); }, 0, "17\r\n",
       LineKind::kPlain, "was missing (0), is now 17"},
      {"a total that is no number", [](const TempDoor& d) { d.Put("CATEGORY/TOLVANE.SIZ", "lots\r\n"); }, 0,
       "17\r\n", LineKind::kPlain, "was no number, is now 17"},
      {"no catalogue", [](const TempDoor& d) { std::remove(d.Path("CATEGORY/TOLVANE.CAT").c_str()); }, 0,
       "0\r\n", LineKind::kPlain, "was 17, is now 0 (0 catalogued files)"},
      {"a catalogued file gone", [](const TempDoor& d) { std::remove(d.Path("CATEGORY/PLANTS.TL").c_str()); }, 1,
       "17\r\n", LineKind::kProblem,
       "C:\\DOOR\\CATEGORY\\PLANTS.TL is catalogued but cannot be counted: file not found. Nothing was written"},
      {"a catalogued name that is a directory",
       [](const TempDoor& d) {
         // With TOOLS now a directory, its count fails, and the recount stops on it, just as it
         // does for a missing file.
         std::remove(d.Path("CATEGORY/TOOLS").c_str());
         d.MakeDir("CATEGORY/TOOLS");
       },
       1, "17\r\n", LineKind::kProblem, "TOOLS is catalogued but cannot be counted"},
      {"no settings", [](const TempDoor& d) { std::remove(d.Path("TOLVANE.CFG").c_str()); }, 1, "17\r\n",
       LineKind::kProblem, "TOLVANE.CFG is missing"},
      {"settings with LF line ends",
       [](const TempDoor& d) { d.Put("TOLVANE.CFG", "10\n5\nY\nC:\\DOOR\\CATEGORY\n"); }, 1, "17\r\n",
       LineKind::kProblem, "TOLVANE.CFG ends its lines in LF alone"},
      {"a category directory that is gone", [](const TempDoor& d) { d.Put("TOLVANE.CFG", "1\r\n1\r\nY\r\nC:\\GONE\r\n"); },
       1, "17\r\n", LineKind::kProblem, "The category directory C:\\GONE cannot be entered: path not found"},
      {"an addition a stopped run left",
       [](const TempDoor& d) {
         d.Put("CATEGORY/TOLVANE.CAT", Record("ANIMALS") + Record("PLANTS.TL"));
         d.Put("CATEGORY/TOLVANE.SIZ", "15\r\n");
         // Holding the door first finishes the addition the journal names, which puts TOOLS back.
         // The recount then finds 17, and the finished change shows as a note.
         d.Put("TOLVANE.JNL", "Tolvane\r\nADDITION\r\nC:\\DOOR\\CATEGORY\r\n26\r\nTOOLS\r\n17\r\n");
       },
       0, "17\r\n", LineKind::kNote, "Finished the addition of TOOLS"},
  };
  // Each case gets a fresh door and terminal, so nothing planted by one case reaches the next.
  for (const RecountCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDoor door;
    FakeTerminal terminal;
    Door(door);
    c.plant(door);
    Outcome outcome = RunRepair(RecountDoor);
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(outcome.exit_code, c.exit_code);
    EXPECT_EQ(door.Get("CATEGORY/TOLVANE.SIZ"), c.total);
    EXPECT_TRUE(Says(outcome, c.kind, c.says)) << outcome.report;
    EXPECT_TRUE(door.Temporaries().empty());
    dos::Path here;
    dos::GetCurrentDirectory(here);
    // Every path, refused or not, must end back in the door's own directory.
    EXPECT_STREQ(here.CStr(), "C:\\DOOR") << "back in the door's directory";
  }
}

TEST(Recount, AFirstReleaseDoorIsCountedBesideIt) {
  TempDoor door;
  FakeTerminal terminal;
  door.Put("TOLVANE.CFG", "10\r\n5\r\nY\r\n");
  door.Put("TOLVANE.CAT", Record("CATEGORY.001") + Record("CATEGORY.002"));
  door.Put("CATEGORY.001", Words(3));
  door.Put("CATEGORY.002", Words(4));
  Outcome outcome = RunRepair(RecountDoor);
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(door.Get("TOLVANE.SIZ"), "7\r\n");
  EXPECT_TRUE(Says(outcome, LineKind::kPlain, "C:\\DOOR\\TOLVANE.SIZ: the word total was missing (0), is now 7"))
      << outcome.report;
}

// The door's directory is locked before the run, so holding the door fails. The total is set to
// 12, so a recount that wrote anyway would change the drive contents.
TEST(Repairs, ADoorAnotherToolHoldsIsLeftAlone) {
  const std::function<int()> repairs[] = {RecountDoor, [] { return RemoveFromCatalogue("TOOLS"); }};
  for (const auto& repair : repairs) {
    TempDoor door;
    FakeTerminal terminal;
    Door(door);
    door.Put("CATEGORY/TOLVANE.SIZ", "12\r\n");
    auto before = DriveContents(door);
    dos::Handle lock = -1;
    ASSERT_EQ(dos::LockDirectory("C:\\DOOR", lock), dos::kOk);
    Outcome outcome = RunRepair(repair);
    dos::Unlock(lock);
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_TRUE(Says(outcome, LineKind::kProblem, "Another tool is at work in the door C:\\DOOR: nothing was changed"))
        << outcome.report;
    EXPECT_EQ(DriveContents(door), before);
  }
}

struct RemoveCase {
  const char* typed;
  std::function<void(const TempDoor&)> plant;
  int exit_code;
  std::string catalogue;  // TOLVANE.CAT afterwards
  std::string total;      // TOLVANE.SIZ afterwards
  LineKind kind;
  std::string says;
};

// Trace for "plants.tl": it is upper-cased to PLANTS.TL and found, so 17 - 5 = 12. "plants" and
// "PLANTS.TL.OLD1" show that only an exact name matches. "tools" matches only as typed, because
// the record is lower-case. The warning cases each fall back to the recount of the others, 10 + 2
// = 12, and keep 17 once TOOLS is gone too.
TEST(Remove, TakesOutOneRecordAndItsWords) {
  const std::string all = Record("ANIMALS") + Record("PLANTS.TL") + Record("TOOLS");
  const std::string without_plants = Record("ANIMALS") + Record("TOOLS");
  const RemoveCase cases[] = {
      {"plants.tl", [](const TempDoor&) {}, 0, without_plants, "12\r\n", LineKind::kPlain,
       "PLANTS.TL is out of C:\\DOOR\\CATEGORY\\TOLVANE.CAT; the word total is now 12 (5 words fewer)."},
      {"ANIMALS", [](const TempDoor&) {}, 0, Record("PLANTS.TL") + Record("TOOLS"), "7\r\n", LineKind::kPlain,
       "the word total is now 7 (10 words fewer)"},
      {"TOOLS",
       [](const TempDoor& d) {
         // The expected catalogue keeps the other records unchanged but drops the trailing "tail"
         // bytes that make up no whole record. The total goes 17 - 2 = 15.
         d.Put("CATEGORY/TOLVANE.CAT", Record("ANIMALS", 'x') + Record("PLANTS.TL", 'y') + Record("TOOLS") + "tail");
       },
       0, Record("ANIMALS", 'x') + Record("PLANTS.TL", 'y'), "15\r\n", LineKind::kPlain, "TOOLS is out of"},
      {"plants", [](const TempDoor&) {}, 1, all, "17\r\n", LineKind::kProblem,
       "PLANTS is not in C:\\DOOR\\CATEGORY\\TOLVANE.CAT. Nothing was changed."},
      {"PLANTS.TL.OLD1", [](const TempDoor&) {}, 1, all, "17\r\n", LineKind::kProblem, "PLANTS.TL.OLD1 is not in"},
      {"ANIMALS", [](const TempDoor& d) { std::remove(d.Path("CATEGORY/TOLVANE.CAT").c_str()); }, 1, "<missing>",
       "17\r\n", LineKind::kProblem, "ANIMALS is not in"},
      {"tools", [](const TempDoor& d) { d.Put("CATEGORY/TOLVANE.CAT", Record("ANIMALS") + Record("PLANTS.TL") + Record("tools")); },
       0, Record("ANIMALS") + Record("PLANTS.TL"), "15\r\n", LineKind::kPlain, "tools is out of"},
      {"PLANTS.TL", [](const TempDoor& d) { std::remove(d.Path("CATEGORY/PLANTS.TL").c_str()); }, 0, without_plants,
       "12\r\n", LineKind::kWarning,
       "PLANTS.TL is out of C:\\DOOR\\CATEGORY\\TOLVANE.CAT. Its words cannot be counted (file not found): the word "
       "total is now 12, the sum of the other catalogued files' words."},
      {"PLANTS.TL",
       [](const TempDoor& d) {
         std::remove(d.Path("CATEGORY/PLANTS.TL").c_str());
         std::remove(d.Path("CATEGORY/TOOLS").c_str());
       },
       0, without_plants, "17\r\n", LineKind::kWarning,
       "Its words cannot be counted (file not found), and not every other catalogued file can be counted: "
       "TOLVANE.SIZ stays as it was."},
      {"PLANTS.TL", [](const TempDoor& d) { d.Put("CATEGORY/TOLVANE.SIZ", "x\r\n"); }, 0, without_plants, "12\r\n",
       LineKind::kWarning, "TOLVANE.SIZ held no valid word total: the word total is now 12"},
      {"PLANTS.TL", [](const TempDoor& d) { std::remove(d.Path("CATEGORY/TOLVANE.SIZ").c_str()); }, 0,
       without_plants, "12\r\n", LineKind::kWarning, "TOLVANE.SIZ was missing: the word total is now 12"},
      {"PLANTS.TL", [](const TempDoor& d) { d.Put("CATEGORY/TOLVANE.SIZ", "3\r\n"); }, 0, without_plants, "12\r\n",
       LineKind::kWarning, "TOLVANE.SIZ held fewer words than the file has"},
  };
  for (const RemoveCase& c : cases) {
    SCOPED_TRACE(c.typed + std::string(" / ") + c.says);
    TempDoor door;
    FakeTerminal terminal;
    Door(door);
    c.plant(door);
    std::string plants = door.Get("CATEGORY/PLANTS.TL");
    Outcome outcome = RunRepair([&] { return RemoveFromCatalogue(c.typed); });
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(outcome.exit_code, c.exit_code);
    EXPECT_EQ(door.Get("CATEGORY/TOLVANE.CAT"), c.catalogue);
    EXPECT_EQ(door.Get("CATEGORY/TOLVANE.SIZ"), c.total);
    EXPECT_TRUE(Says(outcome, c.kind, c.says)) << outcome.report;
    // Removal takes out the record only; the category file keeps its bytes even in the cases where
    // other files were planted away.
    EXPECT_EQ(door.Get("CATEGORY/PLANTS.TL"), plants) << "a category file is never erased";
    EXPECT_TRUE(door.Temporaries().empty());
    // A removal that finished erases its journal, so no later run redoes it.
    EXPECT_FALSE(door.Exists("TOLVANE.JNL"));
  }
}

// The catalogue is read and written a block at a time: a record on either
// side of a block's edge comes out, and every other stays byte for byte.
TEST(Remove, RecordsOnEitherSideOfABlockEdge) {
  // Each record Ri holds i % 3 words. The 400 add up to 399: 133 full cycles of 0 + 1 + 2 over i =
  // 0 to 398, and R399 adds 0. Removing R157 takes off 1, leaving 398.
  for (int removed : {0, 156, 157, 399}) {
    SCOPED_TRACE(removed);
    TempDoor door;
    FakeTerminal terminal;
    Door(door);
    std::string catalogue, expected;
    for (int i = 0; i < 400; ++i) {
      std::string name = "R" + std::to_string(i);
      std::string record = Record(name, static_cast<char>('a' + i % 26));
      catalogue += record;
      if (i != removed) expected += record;
      door.Put("CATEGORY/" + name, Words(i % 3));
    }
    door.Put("CATEGORY/TOLVANE.CAT", catalogue);
    door.Put("CATEGORY/TOLVANE.SIZ", "399\r\n");
    Outcome outcome = RunRepair([&] { return RemoveFromCatalogue(("R" + std::to_string(removed)).c_str()); });
    EXPECT_EQ(outcome.exit_code, 0) << outcome.report;
    // Compared with ==, so a mismatch reports no flood of catalogue bytes.
    EXPECT_TRUE(door.Get("CATEGORY/TOLVANE.CAT") == expected);
    EXPECT_EQ(door.Get("CATEGORY/TOLVANE.SIZ"), std::to_string(399 - removed % 3) + "\r\n");
  }
}

// ---- Under a failing host ----

// A file's bytes, read through the DOS services.
std::string HostFile(const char* dos_name) {
  // Reads through the DOS services, so what is seen is what the host presents. It reads in
  // 512-byte blocks until a read moves nothing or fails, and gives "<missing>" when the file
  // cannot be opened.
  dos::Handle handle = -1;
  if (dos::Open(dos_name, dos::Access::kRead, handle) != dos::kOk) return "<missing>";
  std::string bytes;
  char block[512];
  uint16_t moved = 0;
  while (dos::Read(handle, block, sizeof block, moved) == dos::kOk && moved > 0) bytes.append(block, moved);
  dos::Close(handle);
  return bytes;
}

// The catalogue and the word total as they stand, once the next run has
// finished what a failed run left; pairs seen that are neither the old nor
// the new one are counted.
struct PairWatch {
  // The pairs allowed are the old catalogue and total, or those of a whole run. "first" describes
  // the first pair that is neither, for the failure message.
  std::vector<std::pair<std::string, std::string>> allowed;
  int mixed = 0;
  std::string first;
};
// Shared between the test and NextRunWithX, which the fault harness calls. It is reset for each
// repair before its runs.
PairWatch watch;

// The next run starts the utilities, which hold the door and so finish any journalled change. Then
// X is pressed, and with nothing configured this run it only halts. The pair is checked at that
// end and the ending is rethrown, since the menu loop never returns.
int NextRunWithX(FakeTerminal& terminal) {
  terminal.Type("X");
  try {
    StartUtilities();
    for (;;) MenuPass();
  } catch (const ProgramEnded&) {
    std::pair<std::string, std::string> now = {HostFile("C:\\DOOR\\CATEGORY\\TOLVANE.CAT"),
                                               HostFile("C:\\DOOR\\CATEGORY\\TOLVANE.SIZ")};
    if (std::find(watch.allowed.begin(), watch.allowed.end(), now) == watch.allowed.end()) {
      if (watch.mixed++ == 0) watch.first = "catalogue of " + std::to_string(now.first.size()) + " bytes, total " + now.second;
    }
    throw;
  }
}

const std::string kAllRecords = Record("ANIMALS") + Record("PLANTS.TL") + Record("TOOLS");

// Starting the total at 20 gives the recount something to change, so the old pair (all records,
// 20) differs from each repair's result.
Workflow Repair(std::function<int()> repair) {
  Workflow workflow;
  workflow.prepare = [](const TempDoor& door) {
    Door(door);
    door.Put("CATEGORY/TOLVANE.SIZ", "20\r\n");  // the recount has a total to mend
  };
  workflow.run = [repair](FakeTerminal&) {
    RecordedReport report;
    return repair();
  };
  workflow.next_run = NextRunWithX;
  return workflow;
}

// The catalogue and the total after a whole run: the recount writes 10 + 5 + 2 = 17, and the
// removal writes 20 - 5 = 15.
struct Repaired {
  const char* name;
  std::function<int()> repair;
  std::pair<std::string, std::string> after;  // the catalogue and the total
};
const Repaired kRepairs[] = {
    {"recount", RecountDoor, {kAllRecords, "17\r\n"}},
    {"removal", [] { return RemoveFromCatalogue("PLANTS.TL"); }, {Record("ANIMALS") + Record("TOOLS"), "15\r\n"}},
};

// Named with the other fault runs of tl-utils, which the Windows tests run
// apart from the quick ones.
TEST(UtilsFaults, RecountAndRemoval) {
  // The harness makes each call fail in turn. A run must then end with the pair old or new, leave
  // no temporaries, lose no file and never fail without saying so.
  for (const auto& [name, repair, after] : kRepairs) {
    SCOPED_TRACE(name);
    watch = {{{kAllRecords, "20\r\n"}, after}, 0, ""};
    std::string problem;
    FaultRunReport report = RunWithEveryCallFailing(Repair(repair), problem);
    EXPECT_EQ(watch.mixed, 0) << watch.first;
    EXPECT_GT(report.calls, 10);
    EXPECT_EQ(report.lost, 0) << problem;
    EXPECT_EQ(report.left_temporaries, 0) << problem;
    EXPECT_EQ(report.silent, 0) << problem;
    std::printf("%s: %ld calls, %d faulted runs, %d ended with a message, %d files lost\n", name, report.calls,
                report.runs, report.ended_failing, report.lost);
  }
}

#ifndef _WIN32
// Kills the run at each call in turn. The two listed files must never be seen apart, and no
// journal or temporary may outlive the next run.
TEST(UtilsKills, RecountAndRemoval) {
  const std::vector<std::vector<std::string>> pair = {{"DOOR/CATEGORY/TOLVANE.CAT", "DOOR/CATEGORY/TOLVANE.SIZ"}};
  for (const auto& [name, repair, after] : kRepairs) {
    SCOPED_TRACE(name);
    std::string problem;
    KillRunReport report = RunKilledAtEveryCall(Repair(repair), pair, problem);
    EXPECT_GT(report.calls, 10);
    EXPECT_GT(report.killed, report.runs / 2) << "the kills must stop the runs they are meant for";
    EXPECT_EQ(report.torn, 0) << problem;
    EXPECT_EQ(report.lost, 0) << problem;
    EXPECT_EQ(report.left_temporaries, 0) << problem;
    EXPECT_EQ(report.left_journals, 0) << problem;
    std::printf("%s: %ld calls, %d runs killed before one of them, %d killed, %d pairs apart, %d files lost\n",
                name, report.calls, report.runs, report.killed, report.torn, report.lost);
  }
}
#endif

}  // namespace
