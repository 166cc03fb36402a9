// The drive map's one parser: the entries of TOLVANE_DRIVES and the lines
// of a drives file, each refusal named with its source and shown with the
// form of a good entry; the drive that holds a directory; and the messages
// for a current directory the drive table cannot take.
#include "host/common/drive_map.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace drives {
namespace {

// The folder check handed to the parser: null accepts the folder, and any other text is the reason
// quoted after "the directory of drive C:". An empty folder reaches it too, and is refused because
// its first byte is the NUL.
const char* MustBeFull(const char* folder) {
  return folder[0] == '/' ? nullptr : "must be a full path, beginning with /";
}
// The first member is the form of a good entry, and it comes back in the messages as "(as
// C=/host/dir)". The second is the folder check above.
const FolderRules kRules = {"C=/host/dir", MustBeFull};

// The map as "C=/a;D=/b", or "error: " and the message.
std::string Text(bool ok, const Map& map, const Message& message) {
  // A refusal is compared by its message alone, and the "error: " prefix keeps it from ever
  // matching a map's text.
  if (!ok) return std::string("error: ") + message.Text();
  std::string text;
  // Drives are joined in the map's order with ";", so "C=/a;D=/b". An empty map gives "", which
  // the case for an empty variable expects.
  for (int i = 0; i < map.count; ++i)
    text += (i > 0 ? ";" : "") + std::string(1, map.drives[i].letter) + "=" + map.drives[i].folder.CStr();
  return text;
}

std::string FromText(const char* variable) {
  Map map;
  Message message;
  bool ok = FromVariable(variable, kRules, map, message);
  return Text(ok, map, message);
}

std::string FromLines(const char* contents) {
  Map map;
  Message message;
  bool ok = FromFile("/etc/tolvane/drives", contents, kRules, map, message);
  return Text(ok, map, message);
}

struct Case {
  const char* text;
  std::string expected;  // the map, or the message
};

TEST(DriveMap, EntriesOfTheVariable) {
  // Each refusal from the variable ends with this form.
  const std::string form = "; write the drives as C=/host/dir, separated by ;";
  // Empty entries are skipped and spaces around the letter and "=" are trimmed. A lower-case
  // letter maps the same drive, so "c" and "C" count as twice. An entry without "=", a digit, or
  // two letters maps no drive.
  const Case cases[] = {
      {"C=/srv/bbs;D=/mnt", "C=/srv/bbs;D=/mnt"},
      {";c=/srv/bbs; d = /mnt ;;", "C=/srv/bbs;D=/mnt"},
      {"", ""},
      {"A=/a;C;D=/b", "error: TOLVANE_DRIVES: \"C\" maps no drive" + form},
      {"C=", "error: TOLVANE_DRIVES: \"C=\": the directory of drive C: must be a full path, beginning with /" + form},
      {"1=/srv", "error: TOLVANE_DRIVES: \"1=/srv\" maps no drive" + form},
      {"CD=/srv", "error: TOLVANE_DRIVES: \"CD=/srv\" maps no drive" + form},
      {"C=relative", "error: TOLVANE_DRIVES: \"C=relative\": the directory of drive C: must be a full path, "
                     "beginning with /" + form},
      {"C=/a;c=/b", "error: TOLVANE_DRIVES: drive C: is mapped twice (TOLVANE_DRIVES, and TOLVANE_DRIVES)" + form},
  };
  for (const Case& c : cases) EXPECT_EQ(FromText(c.text), c.expected) << c.text;
}

TEST(DriveMap, LinesOfADrivesFile) {
  const std::string file = "error: /etc/tolvane/drives, line ";
  // A drives file's refusals end with this form instead, which also names comment lines.
  const std::string form = "; write one drive a line as C=/host/dir (a line that begins with # is a comment)";
  const Case cases[] = {
      {"C=/srv/bbs\n", "C=/srv/bbs"},
      {"# the door's drives\n\n  c = /srv/bbs \r\nD=/mnt/doors", "C=/srv/bbs;D=/mnt/doors"},
      {"C=/home/sysop/my doors/\n", "C=/home/sysop/my doors/"},
      {"# nothing yet\n", ""},
      {"C:/srv\n", file + "1: \"C:/srv\" maps no drive" + form},
      {"\n\nC=srv\n", file + "3: \"C=srv\": the directory of drive C: must be a full path, beginning with /" + form},
      {"/srv\n", file + "1: \"/srv\" maps no drive" + form},
      {"C=/srv;D=/mnt\n", file + "1: \"C=/srv;D=/mnt\": a directory whose name holds ; cannot be mapped" + form},
      {"C=/a\n#\nc=/b\n", file + "3: drive C: is mapped twice (/etc/tolvane/drives, line 1, and "
                                 "/etc/tolvane/drives, line 3)" + form},
  };
  for (const Case& c : cases) EXPECT_EQ(FromLines(c.text), c.expected) << c.text;
  std::string long_folder = "C=/" + std::string(300, 'x');
  EXPECT_EQ(FromLines(long_folder.c_str()).substr(0, 60), (file + "1: \"" + long_folder).substr(0, 60));
}

TEST(DriveMap, TheLongestFolderHoldingTheDirectoryWins) {
  // Folders are indexed by letter minus 'A', so [2] is C: and [3] is D:. The empty ones are never
  // chosen, as the "/home" case shows.
  std::array<std::string, 26> folders{};
  folders[2] = "/srv";
  folders[3] = "/srv/bbs";
  // A plain prefix test, under which both "/srv" and "/srv/bbs" hold "/srv/bbs/door". The
  // expectation of 3 shows that the longer folder wins.
  auto holds = [](const std::string& folder, const std::string& dir) {
    return dir.compare(0, folder.size(), folder) == 0;
  };
  EXPECT_EQ(DriveHolding(folders, std::string("/srv/bbs/door"), holds), 3);
  EXPECT_EQ(DriveHolding(folders, std::string("/srv/other"), holds), 2);
  EXPECT_EQ(DriveHolding(folders, std::string("/home"), holds), -1);
}

// A current directory on no drive is told where the map came from.
TEST(DriveMap, AStartProblemNamesTheMapsSource) {
  // The same drive from both sources, so the messages differ only in the source they name.
  Map variable, file;
  Message message;
  ASSERT_TRUE(FromVariable("C=/srv", kRules, variable, message));
  ASSERT_TRUE(FromFile("/home/sysop/.config/tolvane/drives", "C=/srv\n", kRules, file, message));
  struct Problem {
    dos::StartProblem problem;
    const Map& map;
    std::string said;
  };
  const Problem cases[] = {
      {dos::StartProblem::kNoDrive, variable,
       "the current directory /home/door lies on no DOS drive; map a drive to it or above it in "
       "TOLVANE_DRIVES (as C=/host/dir)"},
      {dos::StartProblem::kNoDrive, file,
       "the current directory /home/door lies on no DOS drive; map a drive to it or above it in "
       "/home/sysop/.config/tolvane/drives (as C=/host/dir)"},
      {dos::StartProblem::kTooLong, file, "the current directory /home/door is too long for a DOS path"},
      {dos::StartProblem::kUnnameable, variable,
       "the current directory /home/door holds the name \"a\\b\", which DOS cannot name"},
  };
  for (const Problem& c : cases) {
    // One message is used for every case, and each expectation compares its whole text. "a\\b" is
    // quoted only by kUnnameable.
    SayStartProblem(c.problem, "/home/door", "a\\b", c.map, kRules, message);
    EXPECT_EQ(message.Text(), c.said);
  }
  // A host path per letter, with null for each letter the map leaves unmapped.
  dos::DriveFolders folders = FoldersOf(file);
  EXPECT_STREQ(folders.folder['C' - 'A'], "/srv");
  EXPECT_EQ(folders.folder['D' - 'A'], nullptr);
}

}  // namespace
}  // namespace drives
