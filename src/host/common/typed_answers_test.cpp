// The board's code page from the typed character to the door's file: the
// same keys, typed in UTF-8 as a terminal sends them, give TOLVANE.CTL the
// bytes of the code page in force, and what it cannot hold is refused with
// the alert tone, under 437 and under 865.
#include <gtest/gtest.h>

#include <string>

#include "code_page_in_force.h"
#include "fake_terminal.h"
#include "temp_door.h"
#include "host/common/pc_keys.h"
#include "host/common/utf8.h"
#include "utils/main_menu.h"

namespace {

// The keys a terminal's decoder makes of the typed bytes.
void TypeUtf8(FakeTerminal& terminal, const std::string& bytes) {
  KeyDecoder<Utf8Decoder> decoder;
  for (unsigned char byte : bytes) {
    int key = decoder.Take(byte);
    if (key != kNoKey) terminal.TypeKey(key);
  }
}

struct Saved {
  std::string control;  // TOLVANE.CTL
  int alerts = 0;       // alert tones sounded, each from silence to silence
};

// C with the BBS name typed, the other answers plain, then X.
Saved SetUpWithBbsName(int code_page, const std::string& bbs_name) {
  CodePageInForce in_force(code_page);
  TempDoor door;
  FakeTerminal terminal;
  StartUtilities();
  TypeUtf8(terminal, "cAnn\rSmith\r" + bbs_name + "\r2\rn\r4\r10\r5\ry\rx");
  try {
    for (;;) MenuPass();
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.exit_code, 0) << end.message;
  } catch (const OutOfKeys&) {
    ADD_FAILURE() << "the keys ran out";
  }
  Saved saved;
  saved.control = door.Exists("TOLVANE.CTL") ? door.Get("TOLVANE.CTL") : "(none)";
  bool sounding = false;
  for (const FakeTerminal::Event& event : terminal.events_) {
    if (event.kind != "tone") continue;
    if (!sounding && event.value != 0) ++saved.alerts;
    sounding = event.value != 0;
  }
  return saved;
}

TEST(TypedAnswers, TheSameKeysUnder437And865) {
  struct Case {
    const char* typed;  // UTF-8
    std::string pc_bytes;
    int pc_alerts;
    std::string nordic_bytes;
    int nordic_alerts;
  };
  const Case cases[] = {
      {"Bj\xC3\xB8rn", "Bjrn", 1, "Bj\x9Brn", 0},                                     // ø
      {"\xC3\x98" "deg\xC3\xA5rd", "deg\x86rd", 1, "\x9D" "deg\x86rd", 0},            // Ø, å
      {"\xC2\xA2" "5 \xC2\xA5" "9", "\x9B" "5 \x9D" "9", 0, "5 9", 2},                // ¢, ¥
      {"\xC2\xBB\xC2\xA4\xC2\xAB", "\xAF\xAE", 1, "\xAF\xAE", 1},                     // » ¤ «
      {"\xE2\x82\xAC S\xC3\xB8rlandet", " Srlandet", 2, " S\x9Brlandet", 1},          // €, ø
      {"\xC3\x86sir \xC3\x85se", "\x92sir \x8Fse", 0, "\x92sir \x8Fse", 0},           // Æ, Å
  };
  const std::string before = "SYSOPFIRST Ann\r\nSYSOPLAST Smith\r\nBBSNAME ";
  const std::string after = "\r\nBBSTYPE WWIV\r\nCOMPORT 2\r\n;MONO\r\nSTATUS ON\r\n";
  for (const Case& c : cases) {
    for (int code_page : {437, 865}) {
      SCOPED_TRACE(testing::Message() << c.typed << " under " << code_page);
      Saved saved = SetUpWithBbsName(code_page, c.typed);
      const std::string& name = code_page == 865 ? c.nordic_bytes : c.pc_bytes;
      EXPECT_EQ(saved.control.substr(0, before.size() + name.size() + after.size()), before + name + after);
      EXPECT_EQ(saved.alerts, code_page == 865 ? c.nordic_alerts : c.pc_alerts);
    }
  }
}

}  // namespace
