// The catalogue, the word total and the category files on small real files.
#include "formats/category_files.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "fake_terminal.h"
#include "temp_door.h"

namespace {

struct CategoryFiles : ::testing::Test {
  TempDoor door;
  FakeTerminal terminal;
};

std::string Record(const std::string& name, const std::string& tail = "") {
  std::string record(1, static_cast<char>(name.size()));
  record += name + tail;
  record.resize(13, '\0');
  return record;
}

TEST_F(CategoryFiles, AppendGoesBehindTheLastWholeRecord) {
  struct Case {
    size_t old_size;
    size_t offset;
  };
  for (const Case& c : {Case{0, 0}, Case{12, 0}, Case{13, 13}, Case{30, 26}}) {
    std::string old(c.old_size, '\x7F');
    door.Put("TOLVANE.CAT", old);
    AppendCatalogueRecord("ANIMALS.TL");
    std::string now = door.Get("TOLVANE.CAT");
    ASSERT_EQ(now.size(), c.offset + 13) << c.old_size;
    EXPECT_EQ(now.substr(0, c.offset), old.substr(0, c.offset)) << c.old_size;
    EXPECT_EQ(now.substr(c.offset, 11), std::string("\x0A") + "ANIMALS.TL") << c.old_size;
    EXPECT_EQ(CountCatalogueRecords(), static_cast<int16_t>(c.offset / 13 + 1));
  }
}

TEST_F(CategoryFiles, AppendCreatesAMissingCatalogue) {
  AppendCatalogueRecord("A");
  EXPECT_EQ(door.Get("TOLVANE.CAT").size(), 13u);
  EXPECT_EQ(CountCatalogueRecords(), 1);
}

TEST_F(CategoryFiles, RecordsReadByTheirLengthByte) {
  door.Put("TOLVANE.CAT", Record("FIRST.TL") + Record("CATS", "JUNKJUN") + "\x05" "BIRDS");
  EXPECT_EQ(CountCatalogueRecords(), 2);
  EXPECT_EQ(ReadCatalogueRecord(0), ShortString<12>("FIRST.TL"));
  EXPECT_EQ(ReadCatalogueRecord(1), ShortString<12>("CATS"));
  door.Put("TOLVANE.CAT", Record("12345", "7 bytes"));
  EXPECT_EQ(ReadCatalogueRecord(0).length, 5);
}

TEST_F(CategoryFiles, WordTotalReadAndWritten) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
    int16_t total;
  };
  const Case cases[] = {
      {"empty", "", true, 0},
      {"plain", "250\r\n", true, 250},
      {"after blank lines", "\r\n\r\n   42\r\n", true, 42},
      {"end-of-text mark", "\x1A" "99\r\n", true, 0},
      {"word", "many\r\n", false, 0},
      {"past 16 bits", "40000\r\n", false, 0},
  };
  for (const Case& c : cases) {
    door.Put("TOLVANE.SIZ", c.bytes);
    WordTotalStatus status = ReadWordTotalChecked();
    EXPECT_EQ(status.valid, c.valid) << c.name;
    EXPECT_EQ(status.total, c.total) << c.name;
  }
  std::remove(door.Path("TOLVANE.SIZ").c_str());
  EXPECT_EQ(ReadWordTotal(), 0) << "missing";
  WriteWordTotal(0);
  EXPECT_EQ(door.Get("TOLVANE.SIZ"), "0\r\n");
  WriteWordTotal(250);
  EXPECT_EQ(door.Get("TOLVANE.SIZ"), "250\r\n");
  EXPECT_FALSE(door.Exists("TOLVANE.SI$"));
}

TEST_F(CategoryFiles, WordsAreWhole102ByteRecords) {
  struct Case {
    size_t size;
    int16_t words;
  };
  for (const Case& c : {Case{0, 0}, Case{101, 0}, Case{102, 1}, Case{250, 2}, Case{1020, 10}}) {
    door.Put("WORDS.TL", std::string(c.size, 'w'));
    EXPECT_EQ(CountCategoryWords("WORDS.TL"), c.words) << c.size;
  }
}

TEST_F(CategoryFiles, WhatCannotBeCountedIsSaid) {
  door.MakeDir("SUBDIR");
  door.Put("HUGE.TL", "");
  truncate(door.Path("HUGE.TL").c_str(), 102L * 32768);
  int16_t words = -1;
  EXPECT_FALSE(CountCategoryWordsChecked("SUBDIR", words));
  EXPECT_FALSE(CountCategoryWordsChecked("*.TL", words));
  EXPECT_FALSE(CountCategoryWordsChecked("HUGE.TL", words)) << "32,768 words do not fit";
}

TEST(FirstReleaseCategoryName, ThreeDigitsWithLeadingZeros) {
  EXPECT_EQ(FirstReleaseCategoryName(1), ShortString<12>("CATEGORY.001"));
  EXPECT_EQ(FirstReleaseCategoryName(12), ShortString<12>("CATEGORY.012"));
  EXPECT_EQ(FirstReleaseCategoryName(60), ShortString<12>("CATEGORY.060"));
}

}  // namespace
