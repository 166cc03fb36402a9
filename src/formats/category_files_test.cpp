// The catalogue, the word total and the category files on small real files.
#include "formats/category_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

#include "fake_terminal.h"
#include "platform/host_faults.h"
#include "temp_door.h"

namespace {

// Each test works in a fresh TempDoor, whose files the operations under test reach by their bare
// names, with a FakeTerminal in place.
struct CategoryFiles : ::testing::Test {
  TempDoor door;
  FakeTerminal terminal;
};

// Builds one 13-byte catalogue record: length byte, name, then tail, zero-padded or cut to 13.
// Record("CATS", "JUNKJUN") is 0x04, CATS, JUNKJUN and one zero byte; the tail lies inside the
// record but past its length, so a reader must ignore it.
std::string Record(const std::string& name, const std::string& tail = "") {
  std::string record(1, static_cast<char>(name.size()));
  record += name + tail;
  record.resize(13, '\0');
  return record;
}

// The names of the catalogue's records, read as the door reads them.
std::vector<std::string> Names() {
  // Uses a reader of its own, not SharedCatalogueReader. A false from NextCatalogueRecord means
  // the end only when reader.error stays kOk, which is checked after the loop.
  CatalogueReader reader;
  std::vector<std::string> names;
  EXPECT_EQ(OpenCatalogue(reader), dos::kOk);
  CatalogueRecord record;
  while (NextCatalogueRecord(reader, record)) names.push_back(record.CStr());
  EXPECT_EQ(reader.error, dos::kOk);
  CloseCatalogue(reader);
  return names;
}

TEST_F(CategoryFiles, AppendGoesBehindTheLastWholeRecordAndIsTakenBack) {
  struct Case {
    size_t old_size;
    size_t offset;
  };
  // Where the record lands: with 0 or 12 bytes there is no whole record, so it goes at 0, over the
  // 12 loose bytes; 13 bytes put it at 13; 30 bytes are two records and 4 loose bytes, so it goes
  // at 26 and the file ends at 39.
  for (const Case& c : {Case{0, 0}, Case{12, 0}, Case{13, 13}, Case{30, 26}}) {
    // The 0x7F fill tells every old byte apart from the record written over it and from zero
    // padding.
    std::string old(c.old_size, '\x7F');
    door.Put("TOLVANE.CAT", old);
    CatalogueAppend append;
    ASSERT_EQ(AppendCatalogueRecord("ANIMALS.TL", append), dos::kOk);
    std::string now = door.Get("TOLVANE.CAT");
    ASSERT_EQ(now.size(), c.offset + 13) << c.old_size;
    EXPECT_EQ(now.substr(0, c.offset), old.substr(0, c.offset)) << c.old_size;
    // Only the length byte 0x0A (ten) and the ten name bytes are checked; the record's last two
    // bytes are not.
    EXPECT_EQ(now.substr(c.offset, 11), std::string("\x0A") + "ANIMALS.TL") << c.old_size;
    // For 30 bytes: 26 / 13 + 1 = 3 records.
    EXPECT_EQ(CountCatalogueRecords(), static_cast<int32_t>(c.offset / 13 + 1));
    ASSERT_EQ(TakeBackCatalogueRecord(append), dos::kOk);
    // Taking back restores the loose bytes as well, since the append kept them in its tail.
    EXPECT_EQ(door.Get("TOLVANE.CAT"), old) << c.old_size;
  }
  // With no catalogue, the append creates one, and taking the addition back erases it rather than
  // cutting it.
  std::remove(door.Path("TOLVANE.CAT").c_str());
  CatalogueAppend append;
  ASSERT_EQ(AppendCatalogueRecord("A", append), dos::kOk);
  // A created catalogue holds just the record, padded with zero bytes.
  EXPECT_EQ(door.Get("TOLVANE.CAT"), Record("A"));
  ASSERT_EQ(TakeBackCatalogueRecord(append), dos::kOk);
  EXPECT_FALSE(door.Exists("TOLVANE.CAT")) << "a catalogue made by the append goes again";
}

TEST_F(CategoryFiles, RecordsReadByTheirLengthByteAndScannedOnce) {
  // Three whole records (a plain one, one with junk after its name, a duplicate name), then a
  // 6-byte partial record.
  door.Put("TOLVANE.CAT", Record("FIRST.TL") + Record("CATS", "JUNKJUN") + Record("CATS") + "\x05" "BIRDS");
  EXPECT_EQ(Names(), (std::vector<std::string>{"FIRST.TL", "CATS", "CATS"}));
  CatalogueScan scan = ScanCatalogue("CATS");
  EXPECT_EQ(scan.records, 3);
  // Numbers start at 0: the first CATS is record 1, and the duplicate at 2 leaves found as it is.
  EXPECT_EQ(scan.found, 1);
  EXPECT_EQ(ScanCatalogue("BIRDS").found, -1) << "a partial record is no record";
  EXPECT_EQ(ScanCatalogue("cats").found, -1) << "names compare byte for byte";
  // Length 5 plus seven tail bytes fill 13 exactly, with no padding; the name still ends where the
  // length byte says.
  door.Put("TOLVANE.CAT", Record("12345", "7 bytes"));
  EXPECT_EQ(Names(), std::vector<std::string>{"12345"});
}

// The scan reads a large block at a time through one open: a catalogue a
// thousand times larger takes few more calls of the host.
TEST_F(CategoryFiles, AScanCostsAlmostTheSameWhateverTheCatalogueHolds) {
  // Builds a catalogue of W0, W1 and so on, and counts the host calls of one scan that matches
  // nothing, so every record is read.
  auto calls_for = [&](int records) {
    std::string catalogue;
    for (int i = 0; i < records; ++i) catalogue += Record("W" + std::to_string(i));
    door.Put("TOLVANE.CAT", catalogue);
    host::CountCalls();
    CatalogueScan scan = ScanCatalogue("NONE");
    EXPECT_EQ(scan.records, records);
    return host::CallsCounted();
  };
  // 32000 records are 416,000 bytes; the bound 416,000 / 2,000 + 2 = 210 extra calls allows one
  // call per 2,000 bytes, more than the reader's 4,095-byte block (13 × 315) needs.
  long small = calls_for(30), full = calls_for(32000);
  EXPECT_LE(full - small, 32000 * 13 / 2000 + 2) << small << " calls for 30 records, " << full
                                                  << " for 32000";
}

TEST_F(CategoryFiles, AFailingReadIsNoEndOfTheCatalogue) {
  // 400 records are 5,200 bytes, more than one 4,095-byte block, so the reads cross a block edge.
  door.Put("TOLVANE.CAT", std::string(13 * 400, '\x01'));
  // Each of the first eight host calls fails in turn with EIO; whichever it is, the outcome must
  // be a reported failure or all 400 records, never a short run taken for the end.
  for (long call = 1; call <= 8; ++call) {
    CatalogueReader reader;
    host::CountCalls();
    host::FailCall(call, EIO);
    int opened = OpenCatalogue(reader);
    int taken = 0;
    CatalogueRecord record;
    while (opened == dos::kOk && NextCatalogueRecord(reader, record)) ++taken;
    CloseCatalogue(reader);
    // Cleared after CloseCatalogue, so the fault reaches no later call or case.
    host::FailCall(0, 0);
    bool failed = opened != dos::kOk || reader.error != dos::kOk;
    EXPECT_TRUE(failed || taken == 400) << "call " << call << " gave " << taken << " records";
  }
}

TEST_F(CategoryFiles, WordTotalReadAndWritten) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
    int16_t total;
  };
  // The 0x1A mark ends the text before 99, so that file reads as empty: valid, total 0. 40000 does
  // not fit 16 bits and is reported invalid rather than wrapped.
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
    WordTotalStatus status = ReadWordTotal();
    EXPECT_EQ(status.valid, c.valid) << c.name;
    EXPECT_EQ(status.total, c.total) << c.name;
  }
  std::remove(door.Path("TOLVANE.SIZ").c_str());
  EXPECT_EQ(ReadWordTotal().total, 0) << "missing";
  EXPECT_EQ(WriteWordTotal(0), dos::kOk);
  // Written as its digits and CR LF.
  EXPECT_EQ(door.Get("TOLVANE.SIZ"), "0\r\n");
  EXPECT_EQ(WriteWordTotal(250), dos::kOk);
  EXPECT_EQ(door.Get("TOLVANE.SIZ"), "250\r\n");
  // Writing leaves no temporary file behind.
  EXPECT_TRUE(door.Temporaries().empty());
}

TEST_F(CategoryFiles, WordsAreWhole102ByteRecordsOfAFileOpenedForReading) {
  struct Case {
    size_t size;
    int16_t words;
    uint32_t remainder;
  };
  // Words are size / 102, remainder size % 102: 250 gives 2 words and 46 bytes; anything under 102
  // gives no word and the whole size as remainder.
  for (const Case& c : {Case{0, 0, 0}, Case{25, 0, 25}, Case{101, 0, 101}, Case{102, 1, 0},
                        Case{250, 2, 46}, Case{1020, 10, 0}}) {
    door.Put("WORDS.TL", std::string(c.size, 'w'));
    // Made read-only, so only an open for reading can succeed.
    door.MakeReadOnly("WORDS.TL");
    CategoryCount count = CountCategoryWords("WORDS.TL");
    EXPECT_EQ(count.error, dos::kOk) << c.size;
    EXPECT_EQ(count.words, c.words) << c.size;
    EXPECT_EQ(count.size, c.size);
    EXPECT_EQ(count.Remainder(), c.remainder) << c.size;
    // Writable again, so the next case can put its bytes in the file.
    chmod(door.Path("WORDS.TL").c_str(), 0644);
  }
}

TEST_F(CategoryFiles, WhatCannotBeCountedIsSaid) {
  door.MakeDir("SUBDIR");
  door.Put("HUGE.TL", "");
  // Makes a file of 102 × 32768 = 3,342,336 bytes without writing them: one word more than int16_t
  // holds.
  ASSERT_EQ(truncate(door.Path("HUGE.TL").c_str(), 102L * 32768), 0);
  // A directory, a wildcard name and a missing file each give an error rather than a count.
  EXPECT_NE(CountCategoryWords("SUBDIR").error, dos::kOk);
  EXPECT_NE(CountCategoryWords("*.TL").error, dos::kOk);
  EXPECT_NE(CountCategoryWords("GONE.TL").error, dos::kOk);
  CategoryCount huge = CountCategoryWords("HUGE.TL");
  EXPECT_EQ(huge.error, dos::kOk);
  EXPECT_TRUE(huge.too_many) << "32,768 words do not fit";
}

// Three digits, zero-padded, after CATEGORY.
TEST(FirstReleaseCategoryName, ThreeDigitsWithLeadingZeros) {
  EXPECT_EQ(FirstReleaseCategoryName(1), ShortString<12>("CATEGORY.001"));
  EXPECT_EQ(FirstReleaseCategoryName(12), ShortString<12>("CATEGORY.012"));
  EXPECT_EQ(FirstReleaseCategoryName(60), ShortString<12>("CATEGORY.060"));
}

}  // namespace
