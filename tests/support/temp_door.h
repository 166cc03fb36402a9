// A door directory in a fresh temporary folder, seen by the DOS services as
// C:\DOOR (C: is the temporary folder). Host-side helpers put files in and
// read them back byte for byte. Built on the host's own files
// (temp_door.cpp) or on the disk in memory (tests/memory/memory_door.cpp):
// a test that reaches the disk only through these helpers runs on either.
// Where tests look beyond them (root_, door_, Path with the host's own
// calls), they take the host's files. Relative paths may climb out of the
// door with "..".
#ifndef TOLVANE_TESTS_TEMP_DOOR_H_
#define TOLVANE_TESTS_TEMP_DOOR_H_

#include <map>
#include <set>
#include <string>
#include <vector>

class TempDoor {
 public:
  // `door` is the door directory's path below the drive root.
  explicit TempDoor(const std::string& door = "DOOR");
  ~TempDoor();

  // Host path of a path relative to the door directory ("CATEGORY/X").
  std::string Path(const std::string& relative) const;
  void Put(const std::string& relative, const std::string& bytes) const;
  std::string Get(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  // Temporary files of the tools left anywhere on the drive (host paths).
  std::vector<std::string> Temporaries() const;
  void MakeDir(const std::string& relative) const;
  // A file's permission to be written, taken away or given back.
  void MakeReadOnly(const std::string& relative) const;
  void MakeWritable(const std::string& relative) const;
  // Takes a file away, read-only or not, or an empty directory.
  void Remove(const std::string& relative) const;
  // Moves an entry to another name, in any directory of the drive.
  void Rename(const std::string& from, const std::string& to) const;
  // The names in a directory of the door, spelt as they are kept.
  std::set<std::string> Entries(const std::string& relative = "") const;
  // Every entry below the drive's root by its path below it ('/' between
  // names): a directory as "<directory>", a file as its bytes.
  std::map<std::string, std::string> Snapshot() const;
  // Maps the drives anew, each onto a folder below the drive's root ("" for
  // the root itself), and makes the folder cwd below it current.
  void MapDrives(const std::map<char, std::string>& drives, const std::string& cwd) const;

  std::string root_;  // the drive's host directory
  std::string door_;  // the door's host directory
};

#endif  // TOLVANE_TESTS_TEMP_DOOR_H_
