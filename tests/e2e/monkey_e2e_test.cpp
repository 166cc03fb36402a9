// Random typing into the real tl-utils: letters, digits, line ends, Esc,
// Backspace, function and cursor keys, control characters, UTF-8 characters
// (some that code page 437 lacks), broken UTF-8 and long pastes, in a door
// that holds category files to catalogue. Each run is drawn from its own
// seed and ends with Ctrl-C or by finding the way back to the menu and
// pressing X. The program must neither crash nor hang, must give the
// terminal back as it found it, and every file it wrote must be well-formed.
#include <sys/wait.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pty_screen.h"
#include "seeded_random.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWait = 5000;
constexpr int kRuns = 60;
// Runs at the same time: two for each processor core, for the program
// spends most of a run in its own pauses (the alert, "doesn't exist", the
// archive copy), and no more, so that the runs' deadlines never meet a
// machine too busy to keep them.
int RunsAtOnce() {
  unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores * 2, 2u, 15u));
}

const std::vector<std::string> kMenuKeys = {"c", "C", "a", "A", "r", "R", "y", "Y", "n", "N"};
const std::vector<std::string> kEscapeKeys = {
    "\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",   "\x1b[15~", "\x1b[17~", "\x1b[18~",
    "\x1b[19~", "\x1b[20~", "\x1b[21~", "\x1b[23~", "\x1b[24~", "\x1b[A",   "\x1b[B",
    "\x1b[C",   "\x1b[D",   "\x1b[H",   "\x1b[F",   "\x1b[2~",  "\x1b[3~",  "\x1b[5~",
    "\x1b[6~",  "\x1b[1;5A", "\x1b[Z"};
// In code page 437: Ä é ß ñ £ ½ ░ ─ µ.
const std::vector<std::string> kCp437Characters = {
    "\xC3\x84", "\xC3\xA9", "\xC3\x9F", "\xC3\xB1", "\xC2\xA3",
    "\xC2\xBD", "\xE2\x96\x91", "\xE2\x94\x80", "\xC2\xB5"};
// Not in code page 437: Ø € ő 中 😀.
const std::vector<std::string> kOtherCharacters = {
    "\xC3\x98", "\xE2\x82\xAC", "\xC5\x91", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80"};
const std::vector<std::string> kBrokenUtf8 = {"\xFF", "\xC3", "\x80", "\xE2\x82", "\xF0\x9F"};
const std::vector<std::string> kCategoryNames = {
    "animals.tl", "CITIES.TL", "Rivers.Tl", "ANIMALS.TL", "*.TL", "CATEGORY", "NOSUCH.TL", "..\\DOOR"};

// One key or paste, drawn by weight.
std::string RandomKeys(Random& random) {
  int roll = random.Below(100);
  if (roll < 16) return random.Pick(kMenuKeys);
  if (roll < 17) return random.Below(2) ? "x" : "X";
  if (roll < 30) return std::string(1, static_cast<char>((random.Below(2) ? 'a' : 'A') + random.Below(26)));
  if (roll < 38) return std::string(1, static_cast<char>('0' + random.Below(10)));
  if (roll < 47) return "\r";
  if (roll < 50) return "\x1b";
  if (roll < 56) return random.Below(2) ? "\x7f" : "\x08";
  if (roll < 64) return random.Pick(kEscapeKeys);
  if (roll < 68) {
    char control = static_cast<char>(1 + random.Below(31));
    return control == 3 || control == 13 || control == 27 ? "\x01" : std::string(1, control);
  }
  if (roll < 73) return random.Pick(kCp437Characters);
  if (roll < 74) return random.Pick(kOtherCharacters);
  if (roll < 75) return random.Pick(kBrokenUtf8);
  // A whole answer for the catalogue, on a line Esc has emptied.
  if (roll < 81) return "\x1b" + random.Pick(kCategoryNames) + "\r";
  if (roll < 84) return " ";
  if (roll < 86) {
    // A paste: a few hundred printable characters, rarely a line end.
    std::string paste;
    int length = 150 + random.Below(450);
    for (int i = 0; i < length; ++i) {
      int kind = random.Below(60);
      if (kind == 0 && random.Below(3) == 0) paste += "\r";
      else if (kind == 1) paste += random.Pick(kCp437Characters);
      else paste += static_cast<char>(' ' + random.Below(95));
    }
    return paste;
  }
  return std::string(1, static_cast<char>('a' + random.Below(26)));
}

// A category file: one 102-byte record per word.
std::string CategoryFile(int words) { return std::string(102 * words, 'w'); }

std::vector<std::string> Lines(const std::string& bytes, bool& crlf) {
  std::vector<std::string> lines;
  crlf = bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n";
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      crlf = false;
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

bool IsNumber(const std::string& text) {
  size_t digits = text[0] == '-' ? 1 : 0;
  if (text.size() <= digits || text.size() > digits + 5) return false;
  if (text.find_first_not_of("0123456789", digits) != std::string::npos) return false;
  long value = std::stol(text);
  return value >= -32768 && value <= 32767;
}

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The pseudo-terminals of runs on other threads are made one at a time, so
// that no program started meanwhile inherits one before it is marked
// close-on-exec.
std::mutex starting;

// One run: its own drive C: with the door at C:\DOOR.
class MonkeyRun {
 public:
  MonkeyRun(const std::string& root, uint64_t seed, const termios& fresh_modes)
      : root_(root), door_(root + "/DOOR"), seed_(seed), fresh_modes_(fresh_modes) {}

  void Run() {
    SCOPED_TRACE("monkey seed " + std::to_string(seed_));
    Random random(seed_);
    MakeDoor(random);
    PtyScreen screen;
    PtyScreen::Options options;
    options.cwd = door_;
    options.env = {"TOLVANE_DRIVES=C=" + root_};
    {
      std::lock_guard<std::mutex> one_at_a_time(starting);
      ASSERT_TRUE(screen.Start(TL_UTILS_PATH, options));
    }
    ASSERT_TRUE(screen.WaitForText(7, 16, "Exit and Save", kWait)) << screen.Text();

    // Keys go in in small portions, and what the program shows is read
    // between them, so that neither side's buffer fills.
    int keys = 15 + random.Below(45);
    std::string portion;
    for (int i = 0; i < keys; ++i) {
      portion += RandomKeys(random);
      if (portion.size() > 64 || i + 1 == keys) {
        screen.Type(portion);
        portion.clear();
        screen.WaitForQuiet(10, 2000);
      }
    }

    bool by_break = random.Below(3) == 0;
    int status = 0;
    if (by_break) {
      screen.Type("\x03");
      ASSERT_TRUE(screen.WaitExit(kBreakWait, status)) << "no end after Ctrl-C\n" << screen.Text();
    } else {
      ASSERT_TRUE(FindTheWayOut(screen, status)) << "no way back to the menu\n" << screen.Text();
    }
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status) << "\n" << screen.Text();
    int code = WEXITSTATUS(status);
    // X may come among the random keys; Ctrl-C never does.
    if (by_break) {
      EXPECT_TRUE(code == 255 || code == 0) << code << "\n" << screen.Text();
    } else {
      EXPECT_EQ(code, 0) << screen.Text();
    }
    CheckModes(screen);
    CheckControlFile();
    CheckSettingsFile();
    CheckCatalogue();
    CheckNoTemporaryFiles();
  }

 private:
  // Keys typed before the end are taken first, and each may hold a pause
  // of the program (1.5 s for a category file that does not exist).
  static constexpr int kBreakWait = 30000;
  static constexpr int kEndWait = 45000;

  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(door_ + "/" + name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(door_ + "/" + name, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<missing>";
  }

  // A door to play in: the archive, category files and player files, and
  // for some runs the files of an earlier setup with a catalogue.
  void MakeDoor(Random& random) {
    fs::create_directories(door_ + "/CATEGORY");
    Put("TLCAT.ARJ", "archive");
    Put("TLSCORE.DAT", "scores");
    Put("CATEGORY/ANIMALS.TL", CategoryFile(6));
    Put("CATEGORY/CITIES.TL", CategoryFile(3));
    Put("CATEGORY/rivers.tl", CategoryFile(2) + "short");
    if (random.Below(2)) {
      Put("TOLVANE.CTL",
          "SYSOPFIRST Ann\r\nSYSOPLAST Smith\r\nBBSNAME Fjord\r\nBBSTYPE DOORSYS\r\n"
          "COMPORT COM1\r\n;MONO\r\nSTATUS ON\r\nSTATFORE 15\r\nSTATBACK 1\r\nCOLOR1\r\n");
      Put("TOLVANE.CFG", "10\r\n5\r\nY\r\nC:\\DOOR\\CATEGORY\r\n");
      Put("CATEGORY/TOLVANE.CAT", std::string("\x0A" "ANIMALS.TL\0\0", 13));
      Put("CATEGORY/TOLVANE.SIZ", "6\r\n");
    }
  }

  // Answers whatever the screen asks so that the menu comes back, then X.
  // Each answer waits for the screen to change (or for a pause of the
  // program to pass) before the next, so that few answers pile up behind
  // keys the program has not taken yet. False when the program does not end
  // in time.
  bool FindTheWayOut(PtyScreen& screen, int& status) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEndWait);
    while (std::chrono::steady_clock::now() < deadline) {
      screen.WaitForQuiet(100, 3000);
      if (screen.WaitExit(0, status)) return true;
      std::string text = screen.Text();
      if (text.find("Are you sure [y/N]") != std::string::npos) {
        screen.Type("n");
      } else if (text.find("Press any key") != std::string::npos) {
        screen.Type(" ");
      } else if (screen.Row(16).find("Exit and Save") != std::string::npos) {
        screen.Type("x");
      } else {
        // Esc empties the line; what follows it is no key sequence.
        screen.Type("\x1b" + AnswerFor(screen));
      }
      screen.WaitFor([&](const PtyScreen& s) { return s.Text() != text; }, 1700);
    }
    return screen.WaitExit(0, status);
  }

  // An answer the line editor's question takes, found by its prompt on the
  // cursor's row or the rows just above (a long answer runs on below it).
  static std::string AnswerFor(const PtyScreen& screen) {
    const std::map<std::string, std::string> answers = {
        {"(Y/N)", "n\r"},       {"BBS Type", "9\r"}, {"Words allowed", "7\r"},
        {"Point Loss", "3\r"},  {"Name of Category", "\r"}};
    for (int row = screen.CursorRow(); row >= 1 && row >= screen.CursorRow() - 3; --row)
      for (const auto& [prompt, answer] : answers)
        if (screen.Row(row).find(prompt) != std::string::npos) return answer;
    return "\r";
  }

  void CheckControlFile() {
    if (!fs::exists(door_ + "/TOLVANE.CTL")) return;
    bool crlf = false;
    std::vector<std::string> lines = Lines(Get("TOLVANE.CTL"), crlf);
    ASSERT_TRUE(crlf) << "TOLVANE.CTL ends in CR LF";
    ASSERT_EQ(lines.size(), 10u);
    const char* starts[] = {"SYSOPFIRST ", "SYSOPLAST ", "BBSNAME ", "BBSTYPE ", "COMPORT "};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(lines[i].rfind(starts[i], 0), 0u) << lines[i];
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), 80u) << line;
      EXPECT_EQ(line.find_first_of("\r\n\x1a"), std::string::npos) << line;
    }
    const std::vector<std::string> types = {"SPITFIRE", "QUICK",   "RBBS",  "WWIV",   "PHOENIX",
                                            "WILDCAT",  "PCB12", "PCB14", "DOORSYS"};
    EXPECT_NE(std::find(types.begin(), types.end(), lines[3].substr(8)), types.end()) << lines[3];
    EXPECT_TRUE(lines[5] == "MONO" || lines[5] == ";MONO") << lines[5];
    EXPECT_EQ(lines[6], "STATUS ON");
    EXPECT_EQ(lines[7], "STATFORE 15");
    EXPECT_EQ(lines[8], "STATBACK 1");
    EXPECT_EQ(lines[9], "COLOR1");
  }

  void CheckSettingsFile() {
    if (!fs::exists(door_ + "/TOLVANE.CFG")) return;
    bool crlf = false;
    std::vector<std::string> lines = Lines(Get("TOLVANE.CFG"), crlf);
    ASSERT_TRUE(crlf) << "TOLVANE.CFG ends in CR LF";
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(IsNumber(lines[0])) << lines[0];
    EXPECT_TRUE(IsNumber(lines[1])) << lines[1];
    EXPECT_TRUE(lines[2] == "Y" || lines[2] == "N") << lines[2];
    EXPECT_EQ(lines[3], "C:\\DOOR\\CATEGORY");
    EXPECT_TRUE(fs::exists(door_ + "/TOLVANE.CTL")) << "TOLVANE.CFG is written with TOLVANE.CTL";
  }

  // The catalogue names category files without a repeat, and the word
  // total counts the words of every file it names.
  void CheckCatalogue() {
    std::string catalogue = Get("CATEGORY/TOLVANE.CAT");
    std::string total = Get("CATEGORY/TOLVANE.SIZ");
    if (catalogue == "<missing>") {
      EXPECT_EQ(total, "<missing>");
      return;
    }
    ASSERT_EQ(catalogue.size() % 13, 0u) << "TOLVANE.CAT holds whole 13-byte records";
    std::map<std::string, long> sizes;
    for (const auto& entry : fs::directory_iterator(door_ + "/CATEGORY"))
      if (entry.is_regular_file()) sizes[Upper(entry.path().filename().string())] = entry.file_size();
    long words = 0;
    std::vector<std::string> names;
    for (size_t at = 0; at < catalogue.size(); at += 13) {
      int length = static_cast<unsigned char>(catalogue[at]);
      ASSERT_LE(length, 12) << "record " << at / 13;
      std::string name = catalogue.substr(at + 1, length);
      EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end()) << name << " twice";
      names.push_back(name);
      ASSERT_TRUE(sizes.count(name)) << name << " is no file of the category directory";
      words += sizes[name] / 102;
    }
    bool crlf = false;
    std::vector<std::string> lines = Lines(total, crlf);
    ASSERT_TRUE(crlf && lines.size() == 1 && IsNumber(lines[0])) << "TOLVANE.SIZ: " << total;
    EXPECT_EQ(std::stol(lines[0]), words) << "the word total counts the catalogued files";
  }

  // No temporary file of a rewrite is left behind.
  void CheckNoTemporaryFiles() {
    for (const std::string& dir : {door_, door_ + "/CATEGORY"}) {
      if (!fs::is_directory(dir)) continue;
      for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        EXPECT_NE(name.back(), '$') << name << " left behind";
      }
    }
  }

  void CheckModes(const PtyScreen& screen) {
    termios modes;
    ASSERT_TRUE(screen.SlaveModes(modes));
    EXPECT_EQ(modes.c_iflag, fresh_modes_.c_iflag);
    EXPECT_EQ(modes.c_oflag, fresh_modes_.c_oflag);
    EXPECT_EQ(modes.c_cflag, fresh_modes_.c_cflag);
    EXPECT_EQ(modes.c_lflag, fresh_modes_.c_lflag);
    EXPECT_EQ(modes.c_cc[VMIN], fresh_modes_.c_cc[VMIN]);
    EXPECT_EQ(modes.c_cc[VTIME], fresh_modes_.c_cc[VTIME]);
  }


  std::string root_, door_;
  uint64_t seed_;
  termios fresh_modes_;
};

TEST(Monkey, RandomKeysLeaveTheProgramWholeAndItsFilesWellFormed) {
  char pattern[] = "/tmp/tl-monkey-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string root = pattern;

  // The modes a fresh pseudo-terminal has, to compare the program's
  // leaving with.
  termios fresh_modes{};
  {
    PtyScreen shell;
    ASSERT_TRUE(shell.Start("/bin/true"));
    int status = 0;
    ASSERT_TRUE(shell.WaitExit(kWait, status));
    ASSERT_TRUE(shell.SlaveModes(fresh_modes));
  }

  // MONKEY_SEED=n replays run n alone.
  int first = 0, last = kRuns;
  if (const char* replay = std::getenv("MONKEY_SEED")) {
    first = std::atoi(replay);
    last = first + 1;
  }
  std::atomic<int> next_seed{first};
  std::vector<std::thread> threads;
  for (int t = 0; t < RunsAtOnce(); ++t)
    threads.emplace_back([&] {
      for (int seed = next_seed++; seed < last; seed = next_seed++) {
        std::string run_root = root + "/run" + std::to_string(seed);
        MonkeyRun(run_root, static_cast<uint64_t>(seed), fresh_modes).Run();
        if (testing::Test::HasFailure()) next_seed = last;  // one failure is enough to read
      }
    });
  for (std::thread& thread : threads) thread.join();
  fs::remove_all(root);
}

}  // namespace
