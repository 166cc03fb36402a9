// Temporary door directories for tests.
#include "temp_door.h"

#include <sys/stat.h>
#ifdef _WIN32
#include <process.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/dos_host.h"

namespace {

// A fresh folder for the drive.
std::string MakeRoot() {
#ifdef _WIN32
  namespace fs = std::filesystem;
  // The counter and the process id together give each call a new name, so two doors made in one
  // test never share a folder.
  static unsigned made = 0;
  for (;;) {
    fs::path root = fs::temp_directory_path() /
                    ("tolvane-test-" + std::to_string(_getpid()) + "-" + std::to_string(++made));
    // create_directory returns false when the folder already exists, for instance one left by an
    // earlier process with the same id, and the loop then tries the next number.
    if (fs::create_directory(root)) return root.string();
  }
#else
  // mkdtemp overwrites the six X in this writable array with a unique suffix and creates the
  // folder, so the array itself holds the path that is returned.
  char pattern[] = "/tmp/tolvane-test-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
#endif
}

}  // namespace

TempDoor::TempDoor(const std::string& door) {
  dos::CloseAllHandles();  // of a program that ended in the middle of its work
  root_ = MakeRoot();
  // An empty door makes the door the drive's root itself; otherwise "DOOR" gives root_ + "/DOOR".
  door_ = door.empty() ? root_ : root_ + "/" + door;
  std::filesystem::create_directories(door_);
  MapDrives({{'C', ""}}, door);
}

TempDoor::~TempDoor() {
  // A destructor must not throw, so every removal error is swallowed, and the folder may then stay
  // behind.
  std::error_code ignored;
#ifdef _WIN32
  // Windows removes neither a folder that holds a file still open (a
  // program that ended in the middle of its work) nor a read-only file.
  dos::CloseAllHandles();
  // Giving each entry owner write first lets remove_all take read-only files too.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root_, ignored))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ignored);
#endif
  std::filesystem::remove_all(root_, ignored);
}

// The path is not normalized, so "../X" passes through and can reach files beside the door.
std::string TempDoor::Path(const std::string& relative) const { return door_ + "/" + relative; }

void TempDoor::Put(const std::string& relative, const std::string& bytes) const {
  // Binary mode writes "\r\n" unchanged; if the parent directory is missing, the stream fails and
  // nothing is written, without an error.
  std::ofstream(Path(relative), std::ios::binary) << bytes;
}

std::string TempDoor::Get(const std::string& relative) const {
  std::ifstream in(Path(relative), std::ios::binary);
  // A file that cannot be opened reads as "<missing>", so comparisons show it instead of throwing.
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> TempDoor::Temporaries() const {
  std::vector<std::string> found;
  // The walk starts at root_, not door_, so temporaries in any directory of the drive are found; a
  // failing walk throws.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("~TL", 0) == 0) found.push_back(entry.path().string());
  }
  return found;
}

bool TempDoor::Exists(const std::string& relative) const {
  return std::filesystem::exists(Path(relative));
}

void TempDoor::MakeDir(const std::string& relative) const {
  std::filesystem::create_directories(Path(relative));
}

std::set<std::string> TempDoor::Entries(const std::string& relative) const {
  std::set<std::string> names;
  // An empty path lists door_ directly rather than Path(""), which would end in a slash.
  for (const auto& entry : std::filesystem::directory_iterator(relative.empty() ? door_ : Path(relative)))
    names.insert(entry.path().filename().string());
  return names;
}

std::map<std::string, std::string> TempDoor::Snapshot() const {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> all;
  for (const auto& entry : fs::recursive_directory_iterator(root_)) {
    // generic_string puts '/' between names on Windows too, so snapshots from both hosts have the
    // same keys.
    std::string name = fs::relative(entry.path(), root_).generic_string();
    if (entry.is_directory()) {
      all[name] = "<directory>";
      continue;
    }
    if (!entry.is_regular_file()) {  // a pipe would wait for a writer
      all[name] = "<no plain file>";
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    all[name] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return all;
}

void TempDoor::MakeReadOnly(const std::string& relative) const {
#ifdef _WIN32
  namespace fs = std::filesystem;
  fs::permissions(Path(relative), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
#else
  // 0444 takes write from everyone; MakeWritable's 0644 gives it back to the owner only.
  chmod(Path(relative).c_str(), 0444);
#endif
}

void TempDoor::MakeWritable(const std::string& relative) const {
#ifdef _WIN32
  namespace fs = std::filesystem;
  fs::permissions(Path(relative), fs::perms::owner_write, fs::perm_options::add);
#else
  chmod(Path(relative).c_str(), 0644);
#endif
}

void TempDoor::Remove(const std::string& relative) const {
#ifdef _WIN32
  MakeWritable(relative);  // Windows keeps a read-only file
#endif
  // This throws on a directory that is not empty or on a missing path.
  std::filesystem::remove(Path(relative));
}

void TempDoor::Rename(const std::string& from, const std::string& to) const {
  std::filesystem::rename(Path(from), Path(to));
}
