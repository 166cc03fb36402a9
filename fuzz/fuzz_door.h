// What the file-reading harnesses share: a door directory in a temporary
// folder seen as C:\DOOR, a stand-in terminal whose end of the program comes
// back to the harness as an exception, and planned failures of the host's
// system calls so that the readers' failure paths are explored as well.
#ifndef TOLVANE_FUZZ_FUZZ_DOOR_H_
#define TOLVANE_FUZZ_FUZZ_DOOR_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The program ended through the console (FailAndHalt, Halt): a clean end
// with a message, which is no fault of the reader.
struct ProgramEnded {
  int exit_code;
  std::string message;
};

// The fuzz input taken apart front to back; past its end every byte is 0.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return used_ < size_ ? data_[used_++] : 0; }
  // The bytes up to (not including) the next `stop`, which is passed over.
  std::string Until(uint8_t stop);
  std::string Rest();

 private:
  const uint8_t* data_;
  size_t size_;
  size_t used_ = 0;
};

// Makes the door (once per process) and empties it for the next input.
// The door's host directory, for the harness's own file handling.
const std::string& FreshDoor();
// Writes a file of the door directly on the host (not through the DOS
// services, so that no planned failure meets it).
void PutFile(const std::string& name, const std::string& bytes);

// Plans a failure of one host system call from now on, from two input
// bytes: `which` picks the call (0 and most other values plan nothing),
// `error` the errno it fails with.
void PlanFailure(uint8_t which, uint8_t error);
// Cancels a planned failure that no call has met.
void CancelFailure();

// Closes every DOS handle that is open.
void CloseAllHandles();
// DOS handles open now; a reader that returned must have closed its own.
int OpenHandles();

// Runs the reader; true when it returned, false when it ended the program.
// After an end, the DOS handles it left open are closed, as the end of the
// program would have closed them.
template <typename Reader>
bool Returns(Reader reader) {
  bool returned = true;
  try {
    reader();
  } catch (const ProgramEnded&) {
    returned = false;
  }
  CancelFailure();
  if (!returned) CloseAllHandles();
  return returned;
}

// Ends the process with a report, for a property the harness found broken.
[[noreturn]] void Broken(const char* what);

}  // namespace fuzz

#endif  // TOLVANE_FUZZ_FUZZ_DOOR_H_
