// A disk in memory under the DOS services, for tests: the services of
// platform/dos.h (and dos_host.h, host_faults.h) over a tree of entries
// that lives as long as the test program, so that the core's tests run the
// same on every machine that runs tests, wine's included. Names are kept in
// the case they were made in and found without regard to case, as a DOS
// emulator on a case-blind file system finds them. Every step that would
// be a system call on a real host (a look at an entry, a read, a write ...)
// is counted, and a test can make any one of them fail (host_faults.h).
#ifndef TOLVANE_TESTS_MEMORY_MEMORY_DISK_H_
#define TOLVANE_TESTS_MEMORY_MEMORY_DISK_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace memory_disk {

// An entry of the disk: a directory with its entries, or a file with its
// bytes.
struct Entry {
  std::string name;  // as made
  bool directory = false;
  bool read_only = false;
  std::string bytes;
  std::map<std::string, std::shared_ptr<Entry>> entries;  // by name in capitals
};

// The entry at a path of the disk ("/a/b", names found without case); null
// when there is none.
std::shared_ptr<Entry> Find(const std::string& path);
// The directory at the path, made with the directories above it where they
// are not there yet.
std::shared_ptr<Entry> MakeDirectories(const std::string& path);
// Puts a file at the path, replacing a file of that name in any case; the
// directories above it are made.
std::shared_ptr<Entry> PutFile(const std::string& path, const std::string& bytes);
// Takes the entry at the path away, with all below it.
void Remove(const std::string& path);
// Moves the entry at a path to another, replacing what is there; the
// directories above the new path must be there.
void Move(const std::string& from, const std::string& to);
// The names of a path's components ("/a/b" gives a and b), with "." and
// ".." taken as they lead ("/a/../b" gives b).
std::vector<std::string> PathNames(const std::string& path);

}  // namespace memory_disk

#endif  // TOLVANE_TESTS_MEMORY_MEMORY_DISK_H_
