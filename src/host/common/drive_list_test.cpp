// The drive list: each entry's drive and folder in order, and the entry
// that maps no drive named in the message.
#include <gtest/gtest.h>

#include <string>
#include <array>

#include "host/common/drive_list.h"

namespace {

// The entries a list gives, as "C /srv" lines; the message after a refusal.
std::string Entries(const std::string& list) {
  std::string seen, message;
  bool ok = dos::ForEachDrive(list, "C=/host/dir", message, [&](int drive, const std::string& folder) {
    if (folder == "refused") return false;
    seen += std::string(1, static_cast<char>('A' + drive)) + " " + folder + "\n";
    return true;
  });
  return ok ? seen : seen + "! " + message;
}

TEST(DriveList, GivesEachDriveAndStopsAtTheFirstBadEntry) {
  EXPECT_EQ(Entries("C=/srv;d=/home/sysop;;"), "C /srv\nD /home/sysop\n");
  EXPECT_EQ(Entries(""), "");
  for (const char* bad : {"C", "C=", "1=/srv", "CD=/srv", "C=refused"})
    EXPECT_EQ(Entries(std::string("A=/a;") + bad + ";D=/b"),
              std::string("A /a\n! TOLVANE_DRIVES: \"") + bad +
                  "\" maps no drive; write the drives as C=/host/dir, separated by ;")
        << bad;
  // A second folder for a drive would leave the sysop guessing which holds.
  EXPECT_EQ(Entries("C=/a;c=/b"), "C /a\n! TOLVANE_DRIVES: drive C: is mapped twice; map each drive once");
}

TEST(DriveList, TheLongestFolderHoldingTheDirectoryWins) {
  std::array<std::string, 26> folders{};
  folders[2] = "/srv";
  folders[3] = "/srv/bbs";
  auto holds = [](const std::string& folder, const std::string& dir) {
    return dir.compare(0, folder.size(), folder) == 0;
  };
  EXPECT_EQ(dos::DriveHolding(folders, std::string("/srv/bbs/door"), holds), 3);
  EXPECT_EQ(dos::DriveHolding(folders, std::string("/srv/other"), holds), 2);
  EXPECT_EQ(dos::DriveHolding(folders, std::string("/home"), holds), -1);
}

}  // namespace
