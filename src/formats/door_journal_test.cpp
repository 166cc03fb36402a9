// The journal of a two-file change, and the hold that finishes it: from
// whatever state a stopped run left the files in, the change comes out whole,
// and what cannot be finished is named, never guessed at.
#include "formats/door_journal.h"

#include <gtest/gtest.h>

#include "fake_terminal.h"
#include "formats/door_hold.h"
#include "platform/dos_host.h"
#include "temp_door.h"
#include "door_bytes.h"

namespace {

// The journal of a save: the two temporary files and their targets.
Journal Save() {
  Journal save;
  save.kind = Journal::kReplacement;
  save.directory = "C:\\DOOR";
  save.files = 2;
  save.temporary[0] = "~TL00001.$00";
  save.target[0] = "TOLVANE.CTL";
  save.temporary[1] = "~TL00001.$01";
  save.target[1] = "TOLVANE.CFG";
  return save;
}

struct DoorJournal : ::testing::Test {
  DoorJournal() {
    door.MakeDir("CATEGORY");
    journal.kind = Journal::kAddition;
    journal.directory = "C:\\DOOR\\CATEGORY";
    journal.catalogue_size = 13;
    journal.record = "ANIMALS";
    journal.total = 13;
  }
  // Holds the door as a run starting there does; the hold's message.
  std::string Hold() {
    FinishedChange.Clear();
    dos::Handle lock = -1;
    EXPECT_TRUE(HoldDoor("C:\\DOOR", lock));
    ReleaseDoor(lock);
    return FinishedChange.CStr();
  }

  TempDoor door;
  FakeTerminal terminal;
  Journal journal;
};

TEST_F(DoorJournal, ReadsBackWhatItWroteAsLinesASysopCanRead) {
  ASSERT_EQ(WriteJournal("C:\\DOOR", journal), dos::kOk);
  EXPECT_EQ(door.Get("TOLVANE.JNL").substr(door.Get("TOLVANE.JNL").find("\r\n") + 2),
            "ADDITION\r\nC:\\DOOR\\CATEGORY\r\n13\r\nANIMALS\r\n13\r\n");
  Journal read;
  EXPECT_EQ(ReadJournal("C:\\DOOR", read).code, JournalStatus::kFound);
  EXPECT_EQ(read.catalogue_size, 13u);
  EXPECT_EQ(read.record, journal.record);
  EXPECT_EQ(read.total, 13);

  Journal save = Save();
  ASSERT_EQ(WriteJournal("", save), dos::kOk);
  ASSERT_EQ(ReadJournal("", read).code, JournalStatus::kFound);
  EXPECT_EQ(read.kind, Journal::kReplacement);
  EXPECT_EQ(read.files, 2);
  EXPECT_EQ(read.target[1], save.target[1]);
  ASSERT_EQ(EraseJournal(""), dos::kOk);
  EXPECT_EQ(ReadJournal("", read).code, JournalStatus::kNone);
  EXPECT_TRUE(door.Temporaries().empty());
}

// An addition stopped after any of its steps: the next hold makes it whole.
TEST_F(DoorJournal, AnAdditionStoppedAtAnyStepIsFinished) {
  const std::string first = Record("FIRST");
  struct Case {
    const char* left;
    std::string catalogue, total;
  };
  const Case cases[] = {
      {"only the journal", first, "3\r\n"},
      {"a torn record", first + Record("ANIMALS").substr(0, 5), "3\r\n"},
      {"the record", first + Record("ANIMALS"), "3\r\n"},
      {"both files", first + Record("ANIMALS"), "13\r\n"},
  };
  for (const Case& c : cases) {
    door.Put("CATEGORY/TOLVANE.CAT", c.catalogue);
    door.Put("CATEGORY/TOLVANE.SIZ", c.total);
    ASSERT_EQ(WriteJournal("C:\\DOOR", journal), dos::kOk);
    EXPECT_EQ(Hold(), "Finished the addition of ANIMALS to the catalogue in C:\\DOOR\\CATEGORY, "
                      "which a stopped run left half-done.")
        << c.left;
    EXPECT_EQ(door.Get("CATEGORY/TOLVANE.CAT"), first + Record("ANIMALS")) << c.left;
    EXPECT_EQ(door.Get("CATEGORY/TOLVANE.SIZ"), "13\r\n") << c.left;
    EXPECT_FALSE(door.Exists("TOLVANE.JNL")) << c.left;
  }
  // The first addition, which makes the catalogue.
  std::remove(door.Path("CATEGORY/TOLVANE.CAT").c_str());
  std::remove(door.Path("CATEGORY/TOLVANE.SIZ").c_str());
  journal.catalogue_size = 0;
  ASSERT_EQ(WriteJournal("C:\\DOOR", journal), dos::kOk);
  Hold();
  EXPECT_EQ(door.Get("CATEGORY/TOLVANE.CAT"), Record("ANIMALS"));
  EXPECT_EQ(door.Get("CATEGORY/TOLVANE.SIZ"), "13\r\n");
}

// A catalogue that changed otherwise since (by hand, between two runs) is
// not written over: the hold says so and lets the journal go.
TEST_F(DoorJournal, ACatalogueChangedSinceIsLeftAlone) {
  const std::string changed = Record("FIRST") + Record("OTHER") + Record("THIRD");
  door.Put("CATEGORY/TOLVANE.CAT", changed);
  door.Put("CATEGORY/TOLVANE.SIZ", "3\r\n");
  ASSERT_EQ(WriteJournal("C:\\DOOR", journal), dos::kOk);
  EXPECT_EQ(Hold().substr(0, 48), "A stopped run had begun the addition of ANIMALS ");
  EXPECT_EQ(door.Get("CATEGORY/TOLVANE.CAT"), changed);
  EXPECT_EQ(door.Get("CATEGORY/TOLVANE.SIZ"), "3\r\n");
  EXPECT_FALSE(door.Exists("TOLVANE.JNL"));
}

// A save stopped between its two renames: the temporary file still there
// takes its place; the one already gone had done so.
TEST_F(DoorJournal, ASaveStoppedBetweenItsRenamesIsFinished) {
  door.Put("TOLVANE.CTL", "new control\r\n");
  door.Put("TOLVANE.CFG", "old settings\r\n");
  door.Put("~TL00001.$01", "new settings\r\n");
  Journal save = Save();
  ASSERT_EQ(WriteJournal("C:\\DOOR", save), dos::kOk);
  EXPECT_EQ(Hold(), "Finished the new TOLVANE.CTL and TOLVANE.CFG in C:\\DOOR, which a stopped run "
                    "left half-done.");
  EXPECT_EQ(door.Get("TOLVANE.CTL"), "new control\r\n");
  EXPECT_EQ(door.Get("TOLVANE.CFG"), "new settings\r\n");
  EXPECT_TRUE(door.Temporaries().empty());
}

// A journal no tool wrote stops the run with a message naming it; nothing
// is guessed from it.
TEST_F(DoorJournal, AJournalOfNoKnownChangeStopsTheRunNamingIt) {
  for (const std::string& text :
       {std::string("x\r\nRENAME\r\nC:\\DOOR\r\n"), std::string("x\r\nADDITION\r\nC:\\DOOR\r\n-5\r\n"),
        std::string("x\r\nADDITION\r\nC:\\DOOR\r\n13\r\nA NAME FAR TOO LONG\r\n5\r\n"),
        std::string("x\r\nREPLACEMENT\r\nnowhere\r\nA\r\nB\r\n")}) {
    door.Put("TOLVANE.JNL", text);
    FakeTerminal fresh;
    dos::Handle lock = -1;
    try {
      HoldDoor("C:\\DOOR", lock);
      ADD_FAILURE() << "went on past " << text;
    } catch (const ProgramEnded& end) {
      EXPECT_EQ(end.exit_code, 1);
      EXPECT_EQ(end.message, "C:\\DOOR\\TOLVANE.JNL holds no change these tools make. If no tool is "
                             "at work in this door, erase it.");
    }
    dos::CloseAllHandles();
    EXPECT_EQ(door.Get("TOLVANE.JNL"), text);
  }
}

// A journal finishes changes in this door's own directories only: one that
// came with files copied from another door names that door's, which stays
// as it is, and the run stops naming the journal.
TEST_F(DoorJournal, AJournalOfAnotherDoorTouchesNothing) {
  door.MakeDir("WORDS");
  door.MakeDir("../OTHER");
  door.MakeDir("../OTHER/CATEGORY");
  door.Put("TOLVANE.CFG", "1\r\n2\r\nY\r\nC:\\DOOR\\WORDS\r\n");
  struct Case {
    const char* directory;
    const char* category;  // where the change lands, below the door
  };
  const Case cases[] = {
      {"C:\\DOOR\\WORDS", "WORDS/"},
      {"C:\\DOOR\\CATEGORY", "CATEGORY/"},
      {"C:\\DOOR", ""},
      {"C:\\OTHER\\CATEGORY", nullptr},
  };
  for (const Case& c : cases) {
    for (const char* dir : {"WORDS/", "CATEGORY/", "", "../OTHER/CATEGORY/"}) {
      door.Put(std::string(dir) + "TOLVANE.CAT", Record("FIRST"));
      door.Put(std::string(dir) + "TOLVANE.SIZ", "3\r\n");
    }
    ASSERT_TRUE(journal.directory.Assign(c.directory));
    ASSERT_EQ(WriteJournal("C:\\DOOR", journal), dos::kOk);
    FakeTerminal fresh;
    dos::Handle lock = -1;
    try {
      FinishedChange.Clear();
      EXPECT_TRUE(HoldDoor("C:\\DOOR", lock));
      ReleaseDoor(lock);
      ASSERT_NE(c.category, nullptr) << "finished " << c.directory;
      EXPECT_EQ(door.Get(std::string(c.category) + "TOLVANE.SIZ"), "13\r\n") << c.directory;
    } catch (const ProgramEnded& end) {
      dos::CloseAllHandles();
      ASSERT_EQ(c.category, nullptr) << end.message;
      EXPECT_EQ(end.exit_code, 1);
      EXPECT_EQ(end.message, "C:\\DOOR\\TOLVANE.JNL names the addition of ANIMALS to the catalogue in "
                             "C:\\OTHER\\CATEGORY, outside this door: was it copied from another door? "
                             "Nothing was changed. If no tool is at work in this door, erase it.");
      EXPECT_TRUE(door.Exists("TOLVANE.JNL"));
      std::remove(door.Path("TOLVANE.JNL").c_str());
    }
    EXPECT_EQ(door.Get("../OTHER/CATEGORY/TOLVANE.CAT"), Record("FIRST")) << c.directory;
    EXPECT_EQ(door.Get("../OTHER/CATEGORY/TOLVANE.SIZ"), "3\r\n") << c.directory;
  }
}

// A hold clears what stopped runs left in the door's directory, in the
// category directory TOLVANE.CFG names and in CATEGORY.
TEST_F(DoorJournal, AHoldClearsTheLeftoversOfStoppedRuns) {
  door.MakeDir("WORDS");
  door.Put("TOLVANE.CFG", "1\r\n2\r\nY\r\nC:\\DOOR\\WORDS\r\n");
  for (const char* dir : {"", "WORDS/", "CATEGORY/"}) door.Put(std::string(dir) + "~TLZZZZZ.$07", "x");
  Hold();
  EXPECT_TRUE(door.Temporaries().empty());
}

}  // namespace
