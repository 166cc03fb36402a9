// Temporary names: made for a process and a count, read back to the maker,
// names of other kinds never taken for ours, and the full DOS name of one.
#include <gtest/gtest.h>

#include "host/common/temporary_names.h"

namespace {

TEST(TemporaryNames, AMadeNameGivesItsMakerBack) {
  EXPECT_EQ(TemporaryName(1234, 0), "~TL000YA.$00");
  EXPECT_EQ(TemporaryName(36 * 36 * 36 * 36 * 36 - 1, 36 * 36 - 1), "~TLZZZZZ.$ZZ");
  for (unsigned long maker : {1ul, 1234ul, 4194304ul, 60466175ul})
    EXPECT_EQ(MakerOf(TemporaryName(maker, 7)), maker) << maker;
}

TEST(TemporaryNames, OtherNamesHaveNoMaker) {
  for (const char* name : {"TOLVANE.CFG", "~TL000YA.$0", "~TL000YA.$000", "~TL000yA.$00",
                           "~TL00-YA.$00", "~TX000YA.$00", "~TL000YA.X00", ""})
    EXPECT_EQ(MakerOf(name), 0u) << name;
}

TEST(TemporaryNames, APathInARootHasOneBackslash) {
  dos::Path root, door;
  root = "C:\\";
  door = "C:\\DOOR";
  EXPECT_STREQ(TemporaryPath(root, "~TL000YA.$00").CStr(), "C:\\~TL000YA.$00");
  EXPECT_STREQ(TemporaryPath(door, "~TL000YA.$00").CStr(), "C:\\DOOR\\~TL000YA.$00");
}

}  // namespace
