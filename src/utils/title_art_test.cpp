// The block-letter titles: the line-piece forms as the screens show them,
// the ASCII forms plain and no wider, and the header choosing between them.
#include "utils/title_art.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fake_terminal.h"
#include "platform/code_page.h"
#include "utils/title_header.h"

namespace {

std::string Utf8(const char* cp437_text) {
  std::string text;
  for (; *cp437_text != 0; ++cp437_text) {
    char bytes[4];
    text.append(bytes, code_page::ToUtf8(static_cast<uint8_t>(*cp437_text), bytes));
  }
  return text;
}

struct Title {
  const char* name;
  const TitleArt& art;
  const char* pieces[3];  // as a PC screen shows them
};
const Title kTitles[] = {
    {"CONFIGURATION",
     kConfigurationTitle,
     {"╓─╖╓─╖╓╖╓╓─╖╓╓─╖╓ ╓╓─╖╓─╖─╥─╓╓─╖╓╖╓", "║  ║ ║║║║╟─ ║║─╖║ ║╟╥╜╟─╢ ║ ║║ ║║║║",
      "╙─╜╙─╜╙╙╜╙  ╙╙─╜╙─╜╙╙─╜ ╜ ╙ ╙╙─╜╙╙╜"}},
    {"ADD CATEGORIES",
     kAddCategoriesTitle,
     {"╓─╖╥─╖╥─╖  ╓─╖╓─╖─╥─╓─╖╓─╖╓─╖╓─╖╓╓─╖╓╖ ", "╟─╢║ ║║ ║  ║  ╟─╢ ║ ╟─ ║─╖║ ║╟╥╜║╟─ ╙─╖",
      "╜ ╜╨─╜╨─╜  ╙─╜╜ ╜ ╨ ╙─╜╙─╜╙─╜╙╙─╙╙─╜╙─╜"}},
};

TEST(TitleArt, LinePiecesAsThePcShowsThem) {
  for (const Title& t : kTitles)
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Utf8(t.art.pieces[i]), t.pieces[i]) << t.name << i;
}

// Printable ASCII only, so that no display turns it into stand-ins, and
// each row as wide as the pieces: the note beside the title stays put.
TEST(TitleArt, AsciiIsPlainAndAsWideAsThePieces) {
  for (const Title& t : kTitles)
    for (int i = 0; i < 3; ++i) {
      const char* row = t.art.ascii[i];
      EXPECT_EQ(std::strlen(row), std::strlen(t.art.pieces[i])) << t.name << i;
      for (const char* c = row; *c != 0; ++c) EXPECT_TRUE(*c >= ' ' && *c <= '~') << t.name << i;
    }
}

// Both forms in the same three rows and colours; the note where it was.
TEST(TitleHeader, ChoosesTheFormTheDisplayShows) {
  const char* const note[3] = {"first", "other", "third"};
  for (bool pieces : {true, false}) {
    FakeTerminal terminal;
    terminal.line_pieces_ = pieces;
    DrawTitleHeader(kAddCategoriesTitle, note, 45);
    const int colours[3] = {kLightCyan, kCyan, kLightBlue};
    for (int i = 0; i < 3; ++i) {
      const char* row = pieces ? kAddCategoriesTitle.pieces[i] : kAddCategoriesTitle.ascii[i];
      EXPECT_EQ(TextAt(3, 2 + i, 39), row) << pieces << i;
      EXPECT_TRUE(ColourRun(3, 2 + i, 39, colours[i])) << pieces << i;
      EXPECT_EQ(TextAt(42, 2 + i, 3), "   ") << pieces << i;
      EXPECT_EQ(TextAt(45, 2 + i, 5), note[i]) << pieces << i;
    }
    EXPECT_EQ(ColourAt(1, 1), kLightBlue) << "the frame";
  }
}

}  // namespace
