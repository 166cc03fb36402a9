// Door directories for tests on the disk in memory: the same helpers as on
// the host's files (tests/support/temp_door.h), each door in a folder of
// its own on the disk.
#include "memory_disk.h"
#include "temp_door.h"
#include "platform/dos_host.h"  // CloseAllHandles

namespace {

// Every entry below the directory into all, by its path below the top.
void Walk(const memory_disk::Entry& dir, const std::string& below, std::map<std::string, std::string>& all) {
  for (const auto& [key, entry] : dir.entries) {
    std::string name = below.empty() ? entry->name : below + "/" + entry->name;
    all[name] = entry->directory ? "<directory>" : entry->bytes;
    if (entry->directory) Walk(*entry, name, all);
  }
}

}  // namespace

TempDoor::TempDoor(const std::string& door) {
  static unsigned made = 0;
  dos::CloseAllHandles();  // of a program that ended in the middle of its work
  root_ = "/tolvane-test-" + std::to_string(++made);
  door_ = door.empty() ? root_ : root_ + "/" + door;
  memory_disk::MakeDirectories(door_);
  MapDrives({{'C', ""}}, door);
}

TempDoor::~TempDoor() {
  dos::CloseAllHandles();
  memory_disk::Remove(root_);
}

std::string TempDoor::Path(const std::string& relative) const { return door_ + "/" + relative; }

void TempDoor::Put(const std::string& relative, const std::string& bytes) const {
  memory_disk::PutFile(Path(relative), bytes);
}

std::string TempDoor::Get(const std::string& relative) const {
  auto file = memory_disk::Find(Path(relative));
  return file && !file->directory ? file->bytes : "<missing>";
}

bool TempDoor::Exists(const std::string& relative) const { return memory_disk::Find(Path(relative)) != nullptr; }

std::vector<std::string> TempDoor::Temporaries() const {
  std::vector<std::string> found;
  for (const auto& [name, what] : Snapshot()) {
    std::string last = name.substr(name.rfind('/') + 1);
    if (last.rfind("~TL", 0) == 0) found.push_back(root_ + "/" + name);
  }
  return found;
}

void TempDoor::MakeDir(const std::string& relative) const { memory_disk::MakeDirectories(Path(relative)); }

void TempDoor::MakeReadOnly(const std::string& relative) const {
  if (auto entry = memory_disk::Find(Path(relative))) entry->read_only = true;
}

void TempDoor::MakeWritable(const std::string& relative) const {
  if (auto entry = memory_disk::Find(Path(relative))) entry->read_only = false;
}

void TempDoor::Remove(const std::string& relative) const { memory_disk::Remove(Path(relative)); }

void TempDoor::Rename(const std::string& from, const std::string& to) const {
  memory_disk::Move(Path(from), Path(to));
}

std::set<std::string> TempDoor::Entries(const std::string& relative) const {
  std::set<std::string> names;
  auto dir = memory_disk::Find(relative.empty() ? door_ : Path(relative));
  if (dir) {
    for (const auto& [key, entry] : dir->entries) names.insert(entry->name);
  }
  return names;
}

std::map<std::string, std::string> TempDoor::Snapshot() const {
  std::map<std::string, std::string> all;
  if (auto root = memory_disk::Find(root_)) Walk(*root, "", all);
  return all;
}
