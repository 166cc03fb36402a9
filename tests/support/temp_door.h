// A door directory in a fresh temporary folder, seen by the DOS services as
// C:\DOOR (C: is the temporary folder). Host-side helpers put files in and
// read them back byte for byte. Built on the host's own files
// (temp_door.cpp) or on the disk in memory (tests/memory/memory_door.cpp);
// where tests look beyond these helpers (root_, door_, Path), they take
// the host's files.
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
  void MakeReadOnly(const std::string& relative) const;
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
