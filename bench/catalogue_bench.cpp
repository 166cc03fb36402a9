// Benchmark, run by hand: one addition with tl-utils (A, a name, X) into an
// empty catalogue and into one of 32,000 records, by turns, with keys from a
// file and no terminal. Before each run the catalogue and the word total
// are put back. Prints the medians of the time each run takes, the ratio of
// the full catalogue to the empty one, and, where strace is installed, how
// often one addition opens TOLVANE.CAT.
//
//   catalogue_bench [rounds [tl-utils]]   (15 rounds, the tl-utils built beside it)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr int kFullRecords = 32000;

void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Record(const std::string& name) {
  std::string record(1, static_cast<char>(name.size()));
  record += name;
  record.resize(13, ' ');
  return record;
}

// A configured door whose catalogue holds `records` names, and a word list
// of ten words to add.
void MakeDoor(const std::string& door, int records) {
  fs::remove_all(door);
  fs::create_directories(door + "/CATEGORY");
  Put(door + "/TOLVANE.CTL", "SYSOPFIRST Bench\r\n");
  Put(door + "/TOLVANE.CFG", "10\r\n5\r\nY\r\nC:\\DOOR\\CATEGORY\r\n");
  Put(door + "/CATEGORY/NEW.TL", std::string(1020, 'w'));
  Put(door + "/KEYS", "Anew.tl\r\rX");
  std::string catalogue;
  catalogue.reserve(static_cast<size_t>(records) * 13);
  for (int i = 0; i < records; ++i) catalogue += Record("W" + std::to_string(i) + ".TL");
  Put(door + "/CATALOGUE", catalogue);
}

// Puts the catalogue and the total back as they were before an addition.
void Reset(const std::string& door) {
  fs::copy_file(door + "/CATALOGUE", door + "/CATEGORY/TOLVANE.CAT", fs::copy_options::overwrite_existing);
  Put(door + "/CATEGORY/TOLVANE.SIZ", "0\r\n");
}

// Runs the command in the door with the keys on its input; the seconds it took.
double Run(const std::string& door, const std::string& root, const std::vector<std::string>& command) {
  std::fflush(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(door.c_str()) != 0 || !freopen("KEYS", "r", stdin) || !freopen("/dev/null", "w", stdout))
      _exit(126);
    setenv("TOLVANE_DRIVES", ("C=" + root).c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "catalogue_bench: %s ended with status %d\n", command[0].c_str(), status);
    std::exit(1);
  }
  return seconds;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// How often one addition opens TOLVANE.CAT, as strace sees it; -1 without strace.
int CatalogueOpens(const std::string& door, const std::string& root, const std::string& tl_utils) {
  if (std::system("command -v strace >/dev/null 2>&1") != 0) return -1;
  Reset(door);
  std::string log = door + "/strace.log";
  Run(door, root, {"strace", "-f", "-qq", "-e", "trace=open,openat", "-o", log, tl_utils});
  std::ifstream in(log);
  int opens = 0;
  for (std::string line; std::getline(in, line);)
    if (line.find("TOLVANE.CAT") != std::string::npos && line.find("ENOENT") == std::string::npos) ++opens;
  return opens;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
  std::string tl_utils = argc > 2 ? argv[2] : (fs::path(argv[0]).parent_path() / "tl-utils").string();
  tl_utils = fs::absolute(tl_utils).string();
  std::string root = fs::temp_directory_path() / ("catalogue-bench-" + std::to_string(getpid()));
  std::string empty = root + "/EMPTY/DOOR", full = root + "/FULL/DOOR";
  MakeDoor(empty, 0);
  MakeDoor(full, kFullRecords);
  std::vector<double> empty_times, full_times;
  for (int round = 0; round < rounds; ++round) {
    for (const std::string* door : {&empty, &full}) {
      Reset(*door);
      double seconds = Run(*door, fs::path(*door).parent_path().string(), {tl_utils});
      (door == &empty ? empty_times : full_times).push_back(seconds);
    }
  }
  double empty_median = Median(empty_times), full_median = Median(full_times);
  std::printf("one addition, median of %d runs each (tl-utils, keys from a file):\n", rounds);
  std::printf("  into an empty catalogue:        %8.2f ms\n", empty_median * 1000);
  std::printf("  into a catalogue of %d: %8.2f ms\n", kFullRecords, full_median * 1000);
  std::printf("  ratio full / empty:             %8.2f\n", full_median / empty_median);
  int empty_opens = CatalogueOpens(empty, fs::path(empty).parent_path().string(), tl_utils);
  int full_opens = CatalogueOpens(full, fs::path(full).parent_path().string(), tl_utils);
  if (full_opens >= 0)
    std::printf("  TOLVANE.CAT opened per addition: %d (empty), %d (%d records)\n", empty_opens,
                full_opens, kFullRecords);
  fs::remove_all(root);
  return 0;
}
