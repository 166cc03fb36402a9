// The door directory, the stand-in terminal and the planned failures shared
// by the file-reading harnesses.
#include "fuzz_door.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/dos_host.h"
#include "platform/host_faults.h"
#include "platform/terminal.h"

namespace fuzz {
namespace {

// Shows nothing, reads no keys (a reader asking for one ends the program as
// Ctrl-C does) and turns the end of the program into ProgramEnded.
class EndingTerminal : public Terminal {
 public:
  void Show(const ScreenModel&) override {}
  int NextKey() override { return kBreakKey; }
  int LookForBreak() override { return kNoKey; }
  EndRequest WhyEnd() override { return {}; }
  // Each call moves the clock on by 10 ms, so a reader that polls the time sees it pass and its
  // wait ends; three calls return 10, 20 and 30.
  uint32_t Milliseconds() override { return clock_ += 10; }
  // A pause adds to the clock without waiting, so timed delays cost the harness no real time.
  void Sleep(unsigned milliseconds) override { clock_ += milliseconds; }
  void Sound(unsigned) override {}
  uint8_t VideoMode() override { return 3; }
  bool MouseOffered() override { return false; }
  [[noreturn]] void End(const ScreenModel&, int exit_code, const char* message) override {
    // Returns catches this exception as the end of the program; a null message becomes an empty
    // string.
    throw ProgramEnded{exit_code, message ? message : ""};
  }

 private:
  uint32_t clock_ = 0;
};

// One terminal for the whole process, given to InitConsole on the first FreshDoor only.
EndingTerminal terminal;
std::string root, door;

void RemoveRoot() {
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}

// The errno a planned failure uses: `error` modulo the nine entries picks one, so an error byte of
// 10 gives EACCES.
constexpr int kErrors[] = {EIO, EACCES, ENOSPC, EMFILE, ENOENT, ENOTDIR, EISDIR, EROFS, EBUSY};
// OpenHandles and CloseAllHandles look only at DOS handles 5 through 68.
constexpr int kFirstHandle = 5, kHandleCount = 64;

}  // namespace

// Without a `stop` before the end, every remaining byte is returned.
std::string Input::Until(uint8_t stop) {
  std::string text;
  while (used_ < size_) {
    uint8_t c = data_[used_++];
    if (c == stop) break;
    text += static_cast<char>(c);
  }
  return text;
}

std::string Input::Rest() {
  std::string text(reinterpret_cast<const char*>(data_ + used_), size_ - used_);
  // Everything is now used, so any later Byte returns 0.
  used_ = size_;
  return text;
}

const std::string& FreshDoor() {
  // Done once per process: the temporary root is made, drive C is mapped to it, and it is removed
  // at exit.
  if (root.empty()) {
    char pattern[] = "/tmp/tl-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) Broken("mkdtemp failed");
    root = pattern;
    door = root + "/DOOR";
    std::filesystem::create_directories(door);
    std::atexit(RemoveRoot);
    dos::DriveFolders drives;
    drives.folder['C' - 'A'] = root.c_str();
    ShortString<255> name;
    if (dos::InitDrives(drives, door.c_str(), name) != dos::StartProblem::kNone) Broken("InitDrives");
    InitConsole(&terminal);
  }
  // A reader may have changed the directory; the door is current again.
  if (dos::ChangeDirectory("C:\\DOOR") != dos::kOk) Broken("the door cannot be entered again");
  for (const auto& entry : std::filesystem::directory_iterator(door)) {
    std::error_code ignored;
    // Owner rights are added first, so that something a reader left unwritable can still be
    // removed.
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(entry.path(), ignored);
  }
  return door;
}

void PutFile(const std::string& name, const std::string& bytes) {
  int fd = open((door + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) Broken("a file of the door cannot be written");
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    Broken("a file of the door was written short");
  close(fd);
}

void PlanFailure(uint8_t which, uint8_t error) {
  // CountCalls is also all that CancelFailure does, so any earlier plan is dropped before a new
  // one is made.
  host::CountCalls();
  // One input in two plans no failure; the others fail one of the first
  // 24 calls.
  if (which < 128) return;
  // For example, which 130 fails call 1 + 130 % 24 = 11.
  host::FailCall(1 + which % 24, kErrors[error % (sizeof kErrors / sizeof kErrors[0])]);
}

void CancelFailure() { host::CountCalls(); }

void CloseAllHandles() {
  for (int h = kFirstHandle; h < kFirstHandle + kHandleCount; ++h)
    dos::Close(static_cast<dos::Handle>(h));
}

int OpenHandles() {
  int open_handles = 0;
  for (int h = kFirstHandle; h < kFirstHandle + kHandleCount; ++h) {
    uint32_t size = 0;
    // Any answer other than kInvalidHandle, even an error, counts the handle as open.
    if (dos::FileSize(static_cast<dos::Handle>(h), size) != dos::kInvalidHandle) ++open_handles;
  }
  return open_handles;
}

void Broken(const char* what) {
  std::fprintf(stderr, "BROKEN: %s\n", what);
  // Aborting ends the run as a crash, so the fuzzer keeps the input that broke the property.
  std::abort();
}

}  // namespace fuzz
