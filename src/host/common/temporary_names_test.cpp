// Temporary names: made for a maker, a count and a kind, read back to the
// maker, names of other kinds never taken for ours, and the full DOS name of
// one.
#include <gtest/gtest.h>

#include "host/common/temporary_names.h"

namespace {

unsigned long MakerOf(const char* name) {
  unsigned long maker = 99;
  return IsTemporaryName(name, maker) ? maker : 99;
}

TEST(TemporaryNames, AMadeNameGivesItsMakerBack) {
  EXPECT_STREQ(MakeTemporaryName(1234, 0).CStr(), "~TL000YA.$00");
  EXPECT_STREQ(MakeTemporaryName(36 * 36 * 36 * 36 * 36 - 1, 36 * 36 - 1).CStr(), "~TLZZZZZ.$ZZ");
  EXPECT_STREQ(MakeTemporaryName(1234, 37, 'B').CStr(), "~TL000YA.B11");
  for (unsigned long maker : {0ul, 1ul, 1234ul, 4194304ul, 60466175ul})
    EXPECT_EQ(MakerOf(MakeTemporaryName(maker, 7).CStr()), maker) << maker;
}

TEST(TemporaryNames, OtherNamesAreNone) {
  for (const char* name : {"TOLVANE.CFG", "~TL000YA.$0", "~TL000YA.$000", "~TL000yA.$00", "~TL00-YA.$00",
                           "~TX000YA.$00", "~TL000YA.X00", "~TL000YA.B00", "~TL000YA.$0-", ""})
    EXPECT_EQ(MakerOf(name), 99u) << name;
}

TEST(TemporaryNames, APathInARootHasOneBackslash) {
  dos::Path root, door;
  root = "C:\\";
  door = "C:\\DOOR";
  EXPECT_STREQ(TemporaryPath(root, "~TL000YA.$00").CStr(), "C:\\~TL000YA.$00");
  EXPECT_STREQ(TemporaryPath(door, "~TL000YA.$00").CStr(), "C:\\DOOR\\~TL000YA.$00");
}

}  // namespace
