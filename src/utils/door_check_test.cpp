// The door check on real doors: a healthy door of each layout, and a table
// of doors with one fault planted each, which the check must name, with its
// file, and count in the exit code; and that it changes nothing.
#include "utils/door_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "fake_terminal.h"
#include "platform/code_page.h"
#include "fault_runs.h"
#include "platform/dos.h"
#include "platform/dos_host.h"
#include "recorded_report.h"
#include "temp_door.h"
#include "door_bytes.h"

namespace {

const std::string kControl =
    "SYSOPFIRST Ann\r\nSYSOPLAST Smith\r\nBBSNAME The Board\r\nBBSTYPE RBBS\r\nCOMPORT 2\r\n"
    ";MONO\r\nSTATUS ON\r\nSTATFORE 15\r\nSTATBACK 1\r\nCOLOR1\r\n";

// The current layout: the catalogue, its total and its files in CATEGORY.
void CurrentDoor(const TempDoor& door) {
  door.Put("TOLVANE.CTL", kControl);
  // Four settings lines, the fourth naming the category directory as a DOS path; the door's own
  // directory shows as C:\DOOR in the report, so this names the CATEGORY made below.
  door.Put("TOLVANE.CFG", "10\r\n5\r\nY\r\nC:\\DOOR\\CATEGORY\r\n");
  // One archive beside the door and one copy in CATEGORY; the case that removes only the copy gets
  // a warning, not a problem.
  door.Put("TLCAT.ARJ", "archive");
  // Five bytes, which the players' files note reports as "TLSCORE.DAT 5 bytes".
  door.Put("TLSCORE.DAT", "12345");
  door.MakeDir("CATEGORY");
  door.Put("CATEGORY/TLCAT.ARJ", "archive");
  // Two 13-byte records, so a catalogue with three stray bytes added is 29 bytes and ends in 3
  // bytes that make no whole record.
  door.Put("CATEGORY/TOLVANE.CAT", Record("ANIMALS") + Record("PLANTS.TL"));
  // Words(n) writes n word records of 102 bytes each: the text-list case's 522 bytes are 12 bytes
  // of text plus 5 × 102.
  door.Put("CATEGORY/ANIMALS", Words(10));
  door.Put("CATEGORY/PLANTS.TL", Words(5));
  // 15 is 10 + 5, the words in the two catalogued files; a total of 12 is reported as disagreeing
  // with these 15.
  door.Put("CATEGORY/TOLVANE.SIZ", "15\r\n");
}

// The first release: everything beside the door, three lines of settings.
void FirstReleaseDoor(const TempDoor& door) {
  door.Put("TOLVANE.CTL", kControl);
  // Three lines, with no category directory, which marks the first-release layout.
  door.Put("TOLVANE.CFG", "10\r\n5\r\nY\r\n");
  door.Put("TLCAT.ARJ", "archive");
  door.Put("TOLVANE.CAT", Record("CATEGORY.001") + Record("CATEGORY.002"));
  door.Put("CATEGORY.001", Words(3));
  door.Put("CATEGORY.002", Words(4));
  // 7 is 3 + 4, the words in CATEGORY.001 and CATEGORY.002.
  door.Put("TOLVANE.SIZ", "7\r\n");
}

// exit_code starts at -1, which matches neither 0 nor 1, so a check that ends the program instead
// of returning fails every exit-code expectation. The report is declared before the check runs and
// read after it returns.
struct Checked {
  int exit_code = -1;
  RecordedReport report;
};

// A failure that would end the program reaches the test as ProgramEnded. It is caught so the test
// records it and goes on to the next case; exit_code then stays -1.
void RunCheck(Checked& checked) {
  try {
    checked.exit_code = CheckDoor();
  } catch (const ProgramEnded& end) {
    ADD_FAILURE() << "the check ended the program: " << end.message;
  }
}

// The findings that count: problems and warnings.
std::vector<RecordedReport::Entry> Counted(const RecordedReport& report) {
  // Notes and plain lines are left out, so a healthy door's list is empty even though it reports
  // many lines.
  std::vector<RecordedReport::Entry> counted;
  for (const auto& finding : report.Findings())
    if (finding.kind == LineKind::kProblem || finding.kind == LineKind::kWarning) counted.push_back(finding);
  // The summary's line is no finding of its own.
  if (!counted.empty() && counted.back().text.find("the door is not whole") != std::string::npos)
    counted.pop_back();
  // Returns the problems and warnings with the closing summary removed, so a door with one planted
  // fault yields exactly one entry.
  return counted;
}

// Each layout is built in a fresh door, and its files are recorded before the check. The check
// must then exit 0 with no problem or warning, report the layout's own line and end with "The door
// is whole.". Every line must be at most 79 characters, and the drive must hold the same files
// afterwards.
TEST(DoorCheck, HealthyDoorsOfEachLayoutAreWholeAndChangeNothing) {
  struct Layout {
    const char* name;
    std::function<void(const TempDoor&)> make;
    const char* says;
  };
  // The first-release door is still whole: the line about tl-convert is not counted as a problem
  // or warning.
  const Layout layouts[] = {
      {"current", CurrentDoor, "TOLVANE.CFG: category directory C:\\DOOR\\CATEGORY."},
      {"first release", FirstReleaseDoor, "tl-convert moves them into CATEGORY"},
      // DOS takes a path's letters in either case.
      {"current, its category directory named in lower case",
       [](const TempDoor& d) {
         CurrentDoor(d);
         // Only the settings file changes; the directory on disk stays CATEGORY, so the check must
         // match the path without regard to case.
         d.Put("TOLVANE.CFG", "10\r\n5\r\nY\r\nc:\\door\\category\r\n");
       },
       "TOLVANE.CFG: category directory c:\\door\\category."},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    TempDoor door;
    FakeTerminal terminal;
    layout.make(door);
    // The snapshot is taken after the door is built and before the check, so any file the check
    // writes, renames or removes makes the two differ.
    auto before = DriveContents(door);
    Checked checked;
    RunCheck(checked);
    EXPECT_EQ(checked.exit_code, 0);
    EXPECT_TRUE(Counted(checked.report).empty()) << checked.report.Text();
    EXPECT_NE(checked.report.Text().find(layout.says), std::string::npos) << checked.report.Text();
    EXPECT_NE(checked.report.Text().find("TOLVANE.CTL: ten lines, as the tools write them."), std::string::npos);
    EXPECT_NE(checked.report.Text().find("TOLVANE.SIZ: "), std::string::npos);
    EXPECT_EQ(checked.report.lines_.back().text, "The door is whole.");
    // Checked for each layout, since the paths and names quoted in the lines differ from layout to
    // layout.
    for (const auto& line : checked.report.lines_) EXPECT_LE(line.text.size(), 79u) << line.text;
    EXPECT_EQ(DriveContents(door), before);
  }
}

// A missing player file is shown as "none" and an empty one as "0 bytes": TOLVANE.USR is never
// created, while TOLVANE.TIM is written empty.
TEST(DoorCheck, ThePlayersFilesAreListedWithTheirSizes) {
  TempDoor door;
  FakeTerminal terminal;
  CurrentDoor(door);
  door.Put("TOLVANE.TIM", "");
  Checked checked;
  RunCheck(checked);
  auto notes = checked.report.Findings(LineKind::kNote);
  ASSERT_FALSE(notes.empty());
  // The players' files come last among the notes, so the last note is the one compared.
  EXPECT_EQ(notes.back().text,
            "Note: Players' files: TLSCORE.DAT 5 bytes, TOLVANE.USR none, TOLVANE.TIM 0 bytes.");
}

// One row of the fault table. exit_code is 1 where the fault is a problem and 0 where it is only a
// warning. Each string in says must appear in the single finding counted.
struct Planted {
  const char* fault;
  std::function<void(const TempDoor&)> plant;  // on a healthy current door
  int exit_code;
  LineKind kind;
  std::vector<std::string> says;  // each in the one finding counted
};

void PutControl(const TempDoor& door, const std::string& from, const std::string& to) {
  std::string control = kControl;
  // `from` must occur in kControl. Otherwise find returns npos, and replace throws
  // std::out_of_range instead of planting the fault.
  control.replace(control.find(from), from.size(), to);
  door.Put("TOLVANE.CTL", control);
}

std::string WithoutCarriageReturns(std::string text) {
  // Used to plant a file with LF line ends; it strips every CR, including the one ending the last
  // line.
  std::erase(text, '\r');
  return text;
}

const LineKind kProblem = LineKind::kProblem, kWarning = LineKind::kWarning;

// Each row is planted on a healthy current door, and the check must then count exactly one
// finding. A fault that sets off further findings elsewhere therefore breaks its row, as well as
// one that goes unnoticed.
const std::vector<Planted> kPlanted = {
    // TOLVANE.CTL
    {"no control file", [](const TempDoor& d) { std::remove(d.Path("TOLVANE.CTL").c_str()); }, 1,
     kProblem, {"TOLVANE.CTL is missing", "C, then X"}},
    {"control file with LF line ends",
     [](const TempDoor& d) { d.Put("TOLVANE.CTL", WithoutCarriageReturns(kControl)); }, 1, kProblem,
     {"TOLVANE.CTL ends its lines in LF alone", "CR LF"}},
    {"control file of nine lines", [](const TempDoor& d) { PutControl(d, "COLOR1\r\n", ""); }, 1,
     kProblem, {"TOLVANE.CTL has 9 lines, not ten"}},
    {"control lines out of order",
     [](const TempDoor& d) { PutControl(d, "BBSNAME The Board\r\nBBSTYPE RBBS", "BBSTYPE RBBS\r\nBBSNAME The Board"); },
     1, kProblem, {"TOLVANE.CTL line 3 is not the BBSNAME line"}},
    {"a BBS type the tools never write", [](const TempDoor& d) { PutControl(d, "BBSTYPE RBBS", "BBSTYPE FIDO"); },
     0, kWarning, {"TOLVANE.CTL line 4, \"BBSTYPE FIDO\", is no line the tools write"}},
    {"a fixed control line changed", [](const TempDoor& d) { PutControl(d, "STATFORE 15", "STATFORE 7"); }, 0,
     kWarning, {"TOLVANE.CTL line 8, \"STATFORE 7\""}},
    {"a control line past the tenth", [](const TempDoor& d) { d.Put("TOLVANE.CTL", kControl + "EXTRA\r\n"); },
     0, kWarning, {"TOLVANE.CTL goes on after its tenth line"}},
    {"a control line over 80 characters",
     [](const TempDoor& d) { PutControl(d, "BBSNAME The Board", "BBSNAME " + std::string(80, 'B')); }, 0,
     kWarning, {"TOLVANE.CTL line 3 is longer than the 80 characters"}},
    {"control file without its last line end",
     [](const TempDoor& d) { d.Put("TOLVANE.CTL", kControl.substr(0, kControl.size() - 2)); }, 0, kWarning,
     {"TOLVANE.CTL ends without CR LF"}},
    // TOLVANE.CFG
    {"no settings file", [](const TempDoor& d) { std::remove(d.Path("TOLVANE.CFG").c_str()); }, 1, kProblem,
     {"TOLVANE.CFG is missing"}},
    {"settings with LF line ends", [](const TempDoor& d) { d.Put("TOLVANE.CFG", "10\n5\nY\nC:\\DOOR\\CATEGORY\n"); },
     1, kProblem, {"TOLVANE.CFG ends its lines in LF alone", "the door reads words per day 10, point loss 0"}},
    {"settings with a word for a number", [](const TempDoor& d) { d.Put("TOLVANE.CFG", "1O\r\n5\r\nY\r\nC:\\DOOR\\CATEGORY\r\n"); },
     1, kProblem, {"TOLVANE.CFG line 1 holds no whole number"}},
    {"a control file that is a directory",
     [](const TempDoor& d) {
       // The file is removed before a directory of the same name can be made in its place.
       d.Remove("TOLVANE.CTL");
       d.MakeDir("TOLVANE.CTL");
     },
     1, kProblem, {"TOLVANE.CTL cannot be read: it is a directory, not a file", "Mend: remove it, then"}},
    {"a settings file that is a directory",
     [](const TempDoor& d) {
       d.Remove("TOLVANE.CFG");
       d.MakeDir("TOLVANE.CFG");
     },
     1, kProblem, {"TOLVANE.CFG cannot be read: it is a directory, not a file", "Mend: remove it, then"}},
    {"settings of two lines", [](const TempDoor& d) { d.Put("TOLVANE.CFG", "10\r\n5\r\n"); }, 1, kProblem,
     {"TOLVANE.CFG has 2 of its three or four lines"}},
    {"a show-word letter neither Y nor N",
     [](const TempDoor& d) { d.Put("TOLVANE.CFG", "10\r\n5\r\ny\r\nC:\\DOOR\\CATEGORY\r\n"); }, 0, kWarning,
     {"TOLVANE.CFG line 3, \"y\", is neither Y nor N"}},
    {"settings the tools would write otherwise",
     [](const TempDoor& d) { d.Put("TOLVANE.CFG", " 010\r\n5\r\nY\r\nC:\\DOOR\\CATEGORY\r\n"); }, 0, kWarning,
     {"TOLVANE.CFG is not as the tools write it", "10, 5, Y and C:\\DOOR\\CATEGORY"}},
    {"a category directory that is no DOS path",
     [](const TempDoor& d) {
       // The directory exists, so the only fault left is the blank in its name.
       d.MakeDir("MY CAT");
       d.Put("TOLVANE.CFG", "10\r\n5\r\nY\r\nC:\\DOOR\\MY CAT\r\n");
     },
     1, kProblem, {"TOLVANE.CFG line 4 names C:\\DOOR\\MY CAT, which the door cannot open", "\"MY CAT\" is no DOS name"}},
    {"a category directory that is not there",
     [](const TempDoor& d) { d.Put("TOLVANE.CFG", "10\r\n5\r\nY\r\nC:\\DOOR\\WORDS\r\n"); }, 1, kProblem,
     {"TOLVANE.CFG line 4 names C:\\DOOR\\WORDS, and there is no such directory"}},
    {"another door's category directory",
     [](const TempDoor& d) {
       // A second door is made in a sibling directory, with its own settings file and a copy of
       // CATEGORY's files. The path in this door's settings therefore exists and is readable, and
       // the only finding is that it belongs to the other door.
       d.MakeDir("../OTHER");
       std::filesystem::copy(d.Path("CATEGORY"), d.Path("../OTHER/CATEGORY"));
       d.Put("../OTHER/TOLVANE.CFG", "1\r\n1\r\nN\r\nC:\\OTHER\\CATEGORY\r\n");
       d.Put("TOLVANE.CFG", "10\r\n5\r\nY\r\nC:\\OTHER\\CATEGORY\r\n");
     },
     0, kWarning, {"TOLVANE.CFG line 4 names C:\\OTHER\\CATEGORY, which belongs to the door in C:\\OTHER"}},
    {"first-release files beside a current door",
     [](const TempDoor& d) {
       // CATEGORY.060 is not in the catalogue written here but is still counted: the finding says
       // 2 category files.
       d.Put("TOLVANE.CAT", Record("CATEGORY.001"));
       d.Put("CATEGORY.001", Words(1));
       d.Put("CATEGORY.060", Words(1));
     },
     1, kProblem, {"First-release files lie beside the door (TOLVANE.CAT, 2 category files)", "C:\\DOOR\\CATEGORY", "tl-convert"}},
    {"first-release files beside a current door, copies of them there",
     [](const TempDoor& d) {
       // This TOLVANE.SIZ holds the same bytes as the one in CATEGORY, so it is not reported as in
       // the way.
       d.Put("TOLVANE.SIZ", "15\r\n");
       d.Put("CATEGORY.001", Words(2));
       // The copy in CATEGORY holds fewer words than the file beside the door, so tl-convert can
       // finish it; the finding therefore says tl-convert moves them there.
       d.Put("CATEGORY/CATEGORY.001", Words(1));  // a copy cut off
     },
     1, kProblem, {"First-release files lie beside the door (TOLVANE.SIZ, 1 category file)", "tl-convert moves them there"}},
    {"first-release files beside a current door, different ones of their names in the way",
     [](const TempDoor& d) {
       // Unlike the row above, these two files differ from the ones in CATEGORY, so tl-convert
       // refuses to move them and the finding lists both as in the way.
       d.Put("TOLVANE.CAT", Record("CATEGORY.001"));
       d.Put("TOLVANE.SIZ", "1\r\n");
       d.Put("CATEGORY.001", Words(1));
     },
     1, kProblem,
     {"(TOLVANE.CAT, TOLVANE.SIZ, 1 category file)", "tl-convert refuses to move them",
      "in the way: TOLVANE.CAT, TOLVANE.SIZ.", "Mend: move each out of C:\\DOOR\\CATEGORY, then tl-convert"}},
    // Files the tools rewrite, which the door only reads
    {"a read-only control file", [](const TempDoor& d) { d.MakeReadOnly("TOLVANE.CTL"); }, 0, kWarning,
     {"TOLVANE.CTL is read-only", "X ends with an error"}},
    {"a read-only settings file", [](const TempDoor& d) { d.MakeReadOnly("TOLVANE.CFG"); }, 0, kWarning,
     {"TOLVANE.CFG is read-only", "X ends with an error"}},
    {"a read-only catalogue", [](const TempDoor& d) { d.MakeReadOnly("CATEGORY/TOLVANE.CAT"); }, 0, kWarning,
     {"CATEGORY\\TOLVANE.CAT is read-only", "an addition (A)"}},
    {"a read-only word total", [](const TempDoor& d) { d.MakeReadOnly("CATEGORY/TOLVANE.SIZ"); }, 0, kWarning,
     {"CATEGORY\\TOLVANE.SIZ is read-only", "--recount"}},
    // The category directory
    {"no archive copy", [](const TempDoor& d) { std::remove(d.Path("CATEGORY/TLCAT.ARJ").c_str()); }, 0, kWarning,
     {"CATEGORY\\TLCAT.ARJ is missing"}},
    {"no catalogue yet",
     [](const TempDoor& d) {
       // With no catalogue, a total of 0 agrees with no files, so the only finding is a warning
       // that the door has no words yet.
       std::remove(d.Path("CATEGORY/TOLVANE.CAT").c_str());
       d.Put("CATEGORY/TOLVANE.SIZ", "0\r\n");
     },
     0, kWarning, {"CATEGORY\\TOLVANE.CAT is missing: the door has no words yet"}},
    {"a catalogue that cannot be read", [](const TempDoor& d) {
       std::remove(d.Path("CATEGORY/TOLVANE.CAT").c_str());
       // A missing catalogue is a warning, but one that exists and cannot be read is a problem.
       d.MakeDir("CATEGORY/TOLVANE.CAT");
     },
     1, kProblem, {"CATEGORY\\TOLVANE.CAT cannot be read"}},
    {"a catalogue of no whole records",
     [](const TempDoor& d) { d.Put("CATEGORY/TOLVANE.CAT", Record("ANIMALS") + Record("PLANTS.TL") + "xyz"); }, 0,
     kWarning, {"CATEGORY\\TOLVANE.CAT ends in 3 bytes that make no whole 13-byte record"}},
    {"a record that is no DOS name",
     [](const TempDoor& d) {
       // The file named in the record exists, so the blank in the name is the only finding.
       d.Put("CATEGORY/TOLVANE.CAT", Record("ANIMALS") + Record("A B.TL"));
       d.Put("CATEGORY/A B.TL", Words(5));
     },
     1, kProblem, {"CATEGORY\\TOLVANE.CAT record 2, \"A B.TL\", holds a blank", "--remove \"A B.TL\""}},
    {"a record in lower case",
     [](const TempDoor& d) { d.Put("CATEGORY/TOLVANE.CAT", Record("ANIMALS") + Record("plants.tl")); }, 0,
     kWarning, {"CATEGORY\\TOLVANE.CAT record 2, \"plants.tl\", is not in upper case"}},
    {"a record longer than a name",
     [](const TempDoor& d) {
       std::string record = Record("PLANTS.TL");
       // The first byte of a record is its length, and a 13-byte record leaves 12 bytes for the
       // name. A length of 40 claims more than the record can hold.
       record[0] = 40;
       d.Put("CATEGORY/TOLVANE.CAT", Record("ANIMALS") + record);
     },
     1, kProblem, {"CATEGORY\\TOLVANE.CAT record 2 has a length byte of 40"}},
    {"a name catalogued twice",
     [](const TempDoor& d) {
       d.Put("CATEGORY/TOLVANE.CAT", Record("ANIMALS") + Record("PLANTS.TL") + Record("ANIMALS"));
       // The total is 25, which is 10 + 5 + 10, so the twice-counted ANIMALS agrees with the
       // total. The duplicate name is then the only finding.
       d.Put("CATEGORY/TOLVANE.SIZ", "25\r\n");
     },
     1, kProblem, {"CATEGORY\\TOLVANE.CAT names ANIMALS 2 times", "--remove ANIMALS"}},
    {"a catalogued file that is gone", [](const TempDoor& d) { std::remove(d.Path("CATEGORY/ANIMALS").c_str()); }, 1,
     kProblem, {"CATEGORY\\ANIMALS is catalogued but missing", "--remove ANIMALS"}},
    {"a catalogued name that is a directory",
     [](const TempDoor& d) {
       std::remove(d.Path("CATEGORY/ANIMALS").c_str());
       // The file is removed before a directory of the same name is made; that directory must be
       // reported as no plain file, not as missing.
       d.MakeDir("CATEGORY/ANIMALS");
     },
     1, kProblem, {"CATEGORY\\ANIMALS is catalogued but is no plain file"}},
    {"a text word list", [](const TempDoor& d) { d.Put("CATEGORY/PLANTS.TL", "HORSE\r\nCOW\r\n" + Words(5)); }, 0,
     kWarning, {"CATEGORY\\PLANTS.TL is 522 bytes, 12 over whole 102-byte word records", "counts 5 words"}},
#ifndef _WIN32  // Windows keeps one name whatever its case
    {"names that differ only in case",
     [](const TempDoor& d) { d.Put("CATEGORY/animals", Words(2)); }, 1, kProblem, {"CATEGORY\\ANIMALS: ", "animals"}},
#endif
    // TOLVANE.SIZ
    {"no word total", [](const TempDoor& d) { std::remove(d.Path("CATEGORY/TOLVANE.SIZ").c_str()); }, 1, kProblem,
     {"CATEGORY\\TOLVANE.SIZ is missing, though the catalogue is there", "--recount"}},
    {"a word total that is no number", [](const TempDoor& d) { d.Put("CATEGORY/TOLVANE.SIZ", "many\r\n"); }, 1,
     kProblem, {"CATEGORY\\TOLVANE.SIZ holds no whole number", "--recount"}},
    {"a word total that disagrees", [](const TempDoor& d) { d.Put("CATEGORY/TOLVANE.SIZ", "12\r\n"); }, 1, kProblem,
     {"CATEGORY\\TOLVANE.SIZ holds 12, but the catalogued files hold 15 words", "--recount"}},
    {"a word total that is a directory",
     [](const TempDoor& d) {
       d.Remove("CATEGORY/TOLVANE.SIZ");
       // The file is removed before a directory takes its name; the finding's advice is to remove
       // it and recount.
       d.MakeDir("CATEGORY/TOLVANE.SIZ");
     },
     1, kProblem, {"CATEGORY\\TOLVANE.SIZ cannot be read: it is a directory, not a file", "remove it, then tl-utils --recount"}},
#ifndef _WIN32
    {"a word total that is a pipe",
     [](const TempDoor& d) {
       d.Remove("CATEGORY/TOLVANE.SIZ");
       // An ASSERT inside the lambda returns only from the lambda, so if mkfifo fails, this row
       // still runs and fails its own expectations.
       ASSERT_EQ(mkfifo(d.Path("CATEGORY/TOLVANE.SIZ").c_str(), 0644), 0);
     },
     1, kProblem, {"CATEGORY\\TOLVANE.SIZ cannot be read: it is not a plain file", "--recount"}},
#endif
    {"a word total the tools would write otherwise", [](const TempDoor& d) { d.Put("CATEGORY/TOLVANE.SIZ", " 15\r\n"); },
     0, kWarning, {"CATEGORY\\TOLVANE.SIZ is not as the tools write it"}},
    // What stopped runs left
    {"a change left half-done",
     [](const TempDoor& d) {
       // A journal of a change the tools make is only a warning, because the next run finishes it.
       // The row below, whose journal names no such change, is a problem.
       d.Put("TOLVANE.JNL", "Tolvane tools\r\nADDITION\r\nC:\\DOOR\\CATEGORY\r\n13\r\nPLANTS.TL\r\n15\r\n");
     },
     0, kWarning, {"TOLVANE.JNL: the addition of PLANTS.TL", "the next run of tl-utils or tl-convert finishes it"}},
    {"a journal of no change these tools make", [](const TempDoor& d) { d.Put("TOLVANE.JNL", "what\r\n"); }, 1,
     kProblem, {"TOLVANE.JNL holds no change these tools make", "erase it"}},
    {"a temporary file of a stopped run", [](const TempDoor& d) { d.Put("~TLZZZZZ.$00", "half"); }, 0, kWarning,
     {"Temporary files ~TL?????.$?? lie in C:\\DOOR:", "clears them"}},
    {"an old file a DOS run kept aside", [](const TempDoor& d) { d.Put("CATEGORY/~TL0A00B.B00", "15\r\n"); }, 0,
     kWarning, {"Files ~TL?????.B?? lie in C:\\DOOR\\CATEGORY", "rename one back"}},
};

// Each row gets a fresh door, built the same way as the healthy current one, with the row's fault
// planted on it before the snapshot. The check must then report exactly that fault and leave the
// files as they were.
TEST(DoorCheck, EachPlantedFaultIsNamedWithItsFile) {
  for (const Planted& planted : kPlanted) {
    SCOPED_TRACE(planted.fault);
    TempDoor door;
    FakeTerminal terminal;
    CurrentDoor(door);
    planted.plant(door);
    auto before = DriveContents(door);
    Checked checked;
    RunCheck(checked);
    EXPECT_EQ(checked.exit_code, planted.exit_code);
    auto counted = Counted(checked.report);
    // ASSERT stops this test at the first row that counts none or several findings, so the rows
    // after it are not checked.
    ASSERT_EQ(counted.size(), 1u) << checked.report.Text();
    EXPECT_EQ(counted[0].kind, planted.kind) << counted[0].text;
    for (const std::string& said : planted.says)
      EXPECT_NE(counted[0].text.find(said), std::string::npos) << counted[0].text;
    EXPECT_EQ(DriveContents(door), before) << "the check changes nothing";
  }
  // Prints how many faulty doors were checked.
  std::printf("%zu doors with a fault planted, 2 healthy\n", kPlanted.size());
}

// Temporary files are reported by the rule the next run clears them by: a
// name that only looks like the tools' stays, and is no finding; once the
// clearing has run, none is left to report.
TEST(DoorCheck, TemporaryFilesAreTheOnesTheNextRunClears) {
  struct Case {
    const char* left;
    std::vector<std::string> names;
    bool reported;
  };
  const Case cases[] = {
      {"one of a stopped run", {"~TLZZZZZ.$00"}, true},
      {"one whose maker's digits are letters", {"~TLABCDE.$XY"}, true},
      {"look-alikes only", {"~TL1.$0", "~tlzzzzz.$02", "~TLZZZZZ.TMP"}, false},
      {"look-alikes beside one", {"~TL1.$0", "~TLZZZZZ.$01"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    TempDoor door;
    FakeTerminal terminal;
    CurrentDoor(door);
    for (const std::string& name : c.names) door.Put(name, "half");
    Checked checked;
    RunCheck(checked);
    // Temporary files give at most a warning, so the exit code stays 0.
    EXPECT_EQ(checked.exit_code, 0);
    EXPECT_EQ(checked.report.Text().find("Temporary files") != std::string::npos, c.reported)
        << checked.report.Text();
    // Look-alikes are left in place by the clearing, and the second check must not report them
    // either. This ties the check's rule for temporary files to the clearing's rule.
    ASSERT_EQ(dos::ClearLeftovers("C:\\DOOR"), dos::kOk);
    Checked again;
    RunCheck(again);
    EXPECT_EQ(again.report.Text().find("Temporary files"), std::string::npos) << again.report.Text();
  }
}

// Faults in where the door lies, checked on first-release doors, whose
// settings name no category directory that would be at fault as well.
TEST(DoorCheck, WhereTheDoorLies) {
  struct Case {
    const char* fault;
    const char* folder;
    std::function<void(const TempDoor&)> plant;
    std::vector<std::string> says;
  };
  // Each case is a warning, so every row expects exit 0 and one counted finding.
  const Case cases[] = {
#ifndef _WIN32  // Windows' drives are its own, its folders have short names, and one name whatever its case
      {"no drive map", "DOOR", [](const TempDoor&) { dos::SetDrivesAssumed(true); },
       {"No drive map is set", "tl-utils --drives"}},
      {"a folder that is no DOS name", "LONGFOLDERNAME", [](const TempDoor&) {},
       {"\"LONGFOLDERNAME\" in the door's path C:\\LONGFOLDERNAME is no DOS name", "TOLVANE_DRIVES"}},
      {"a namesake of the door's folder", "DOOR", [](const TempDoor& d) { d.MakeDir("../door"); },
       {"The door's path C:\\DOOR: "}},
#endif
      {"a path too long for its category directory",
       "ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH", [](const TempDoor&) {},
       {"is so long that its CATEGORY passes the 80 characters"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    TempDoor door(c.folder);
    FakeTerminal terminal;
    FirstReleaseDoor(door);
    c.plant(door);
    Checked checked;
    RunCheck(checked);
    // Reset before the ASSERT below, which may end the test early; otherwise the assumed drives
    // would carry into later cases and tests.
    dos::SetDrivesAssumed(false);
    EXPECT_EQ(checked.exit_code, 0);
    auto counted = Counted(checked.report);
    ASSERT_EQ(counted.size(), 1u) << checked.report.Text();
    EXPECT_EQ(counted[0].kind, LineKind::kWarning);
    for (const std::string& said : c.says)
      EXPECT_NE(counted[0].text.find(said), std::string::npos) << counted[0].text;
  }
}

TEST(DoorCheck, TheDoorsPathAndTheDriveMapComeFirst) {
  TempDoor door;
  FakeTerminal terminal;
  CurrentDoor(door);
  // Both settings are undone before the ASSERT below, which may end the test early and would
  // otherwise leave them set for later tests.
  dos::SetDriveMapDescription("Drive map: TOLVANE_DRIVES\n  C: /srv/bbs  (TOLVANE_DRIVES)\n");
  code_page::Set(865, "TOLVANE_CODEPAGE");
  Checked checked;
  RunCheck(checked);
  dos::SetDriveMapDescription("");
  code_page::Set(437, "");
  ASSERT_GE(checked.report.lines_.size(), 4u);
  // The report opens with the door's path, then each line of the drive map description, then the
  // code page, in that order.
  EXPECT_EQ(checked.report.lines_[0].text, "Door: C:\\DOOR");
  EXPECT_EQ(checked.report.lines_[1].text, "Drive map: TOLVANE_DRIVES");
  EXPECT_EQ(checked.report.lines_[2].text, "  C: /srv/bbs  (TOLVANE_DRIVES)");
  EXPECT_EQ(checked.report.lines_[3].text, "Code page: 865 (TOLVANE_CODEPAGE)");
}

TEST(DoorCheck, ADoorAnotherToolHoldsIsNotChecked) {
  TempDoor door;
  FakeTerminal terminal;
  CurrentDoor(door);
  dos::Handle lock = -1;
  // The lock is taken before the check runs, as another tool would hold it.
  ASSERT_EQ(dos::LockDirectory("C:\\DOOR", lock), dos::kOk);
  Checked checked;
  RunCheck(checked);
  // Released before the assertions, so an ASSERT that ends the test does not leave the door
  // locked.
  dos::Unlock(lock);
  EXPECT_EQ(checked.exit_code, 1);
  ASSERT_EQ(checked.report.Findings().size(), 1u) << checked.report.Text();
  EXPECT_EQ(checked.report.Findings()[0].text,
            "Problem: Another tool is at work in the door C:\\DOOR: nothing was checked. Try again when it is "
            "done.");
  // It waited for the other tool as every tool does, without sleeping.
  EXPECT_FALSE(terminal.events_.empty());
}

// Names catalogued twice are found however far apart they stand, also in a
// catalogue of more names than the check keeps in memory at once.
TEST(DoorCheck, NamesTwiceInALargeCatalogue) {
  TempDoor door;
  FakeTerminal terminal;
  CurrentDoor(door);
  std::string catalogue;
  // 600 names, each with an empty file, so the total of 0 written below agrees with them.
  for (int i = 0; i < 600; ++i) {
    std::string name = "W" + std::to_string(i);
    catalogue += Record(name);
    door.Put("CATEGORY/" + name, "");
  }
  // W17 gets two more records, one of them in lower case, so it is reported as 3 times: names are
  // compared without regard to case. W599, the last name, is reported 2 times.
  catalogue += Record("W17") + Record("W599") + Record("w17");
  door.Put("CATEGORY/TOLVANE.CAT", catalogue);
  door.Put("CATEGORY/TOLVANE.SIZ", "0\r\n");
  Checked checked;
  RunCheck(checked);
  std::vector<std::string> twice;
  for (const auto& finding : checked.report.Findings(LineKind::kProblem))
    if (finding.text.find(" times:") != std::string::npos) twice.push_back(finding.text);
  ASSERT_EQ(twice.size(), 2u) << checked.report.Text();
  // Sorted because the order of the two findings is not fixed; "names W17" sorts before "names
  // W599".
  std::sort(twice.begin(), twice.end());
  EXPECT_NE(twice[0].find("names W17 3 times"), std::string::npos) << twice[0];
  EXPECT_NE(twice[1].find("names W599 2 times"), std::string::npos) << twice[1];
}

// A catalogue that is no catalogue at all gives ten findings on its records
// and a line for the rest, all counted.
TEST(DoorCheck, ManyFaultyRecordsAreCountedNotAllShown) {
  TempDoor door;
  FakeTerminal terminal;
  CurrentDoor(door);
  std::string catalogue;
  // None of the 30 files exists, so each record is a problem: 10 are shown and 20 are left to the
  // note.
  for (int i = 0; i < 30; ++i) catalogue += Record("GONE" + std::to_string(i));
  door.Put("CATEGORY/TOLVANE.CAT", catalogue);
  Checked checked;
  RunCheck(checked);
  EXPECT_EQ(checked.exit_code, 1);
  EXPECT_NE(checked.report.Text().find("Note: 20 more findings in CATEGORY\\TOLVANE.CAT are not shown."),
            std::string::npos)
      << checked.report.Text();
  // The summary counts all 30 problems, including the 20 that are not shown.
  EXPECT_NE(checked.report.Text().find("30 problem(s) and 0 warning(s) above"), std::string::npos);
}

}  // namespace
