// The DOS services over a disk in memory: names resolved as every host
// resolves them (host/common), entries found without case, handles from
// the shared handle table, and each step counted for planned faults.
#include "memory_disk.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/dos.h"
#include "platform/dos_host.h"
#include "platform/dos_names.h"
#include "host/common/call_faults.h"
#include "host/common/current_directory.h"
#include "host/common/dos_resolve.h"
#include "host/common/drive_map.h"
#include "host/common/handle_table.h"
#include "host/common/last_error.h"
#include "host/common/temporary_names.h"

namespace memory_disk {

// A new entry of the name, not yet in any directory.
std::shared_ptr<Entry> NewEntry(const std::string& name, bool directory) {
  auto entry = std::make_shared<Entry>();
  entry->name = name;
  entry->directory = directory;
  return entry;
}

namespace {

using EntryPtr = std::shared_ptr<Entry>;

EntryPtr& Root() {
  static EntryPtr root = NewEntry("/", true);
  return root;
}

std::string Capitals(std::string name) {
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

}  // namespace

std::vector<std::string> PathNames(const std::string& path) {
  std::vector<std::string> names;
  for (size_t start = 0; start < path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string name = path.substr(start, end - start);
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    start = end + 1;
  }
  return names;
}

namespace {

EntryPtr Child(const EntryPtr& dir, const std::string& name) {
  auto found = dir->entries.find(Capitals(name));
  return found != dir->entries.end() ? found->second : nullptr;
}

}  // namespace

EntryPtr Find(const std::string& path) {
  EntryPtr entry = Root();
  for (const std::string& name : PathNames(path)) {
    if (!entry->directory || !(entry = Child(entry, name))) return nullptr;
  }
  return entry;
}

EntryPtr MakeDirectories(const std::string& path) {
  EntryPtr dir = Root();
  for (const std::string& name : PathNames(path)) {
    EntryPtr next = Child(dir, name);
    if (!next) next = dir->entries[Capitals(name)] = NewEntry(name, true);
    dir = next;
  }
  return dir;
}

EntryPtr PutFile(const std::string& path, const std::string& bytes) {
  size_t slash = path.rfind('/');
  EntryPtr dir = MakeDirectories(path.substr(0, slash));
  std::string name = path.substr(slash + 1);
  EntryPtr file = Child(dir, name);
  if (!file) file = dir->entries[Capitals(name)] = NewEntry(name, false);
  file->bytes = bytes;
  return file;
}

namespace {

// The directory that holds the entry at a path, and the entry's name.
std::pair<EntryPtr, std::string> Parent(const std::string& path) {
  std::vector<std::string> names = PathNames(path);
  if (names.empty()) return {nullptr, ""};
  std::string last = names.back();
  names.pop_back();
  EntryPtr dir = Root();
  for (const std::string& name : names) {
    if (!dir->directory || !(dir = Child(dir, name))) return {nullptr, last};
  }
  return {dir->directory ? dir : nullptr, last};
}

}  // namespace

void Remove(const std::string& path) {
  auto [dir, name] = Parent(path);
  if (dir) dir->entries.erase(Capitals(name));
}

void Move(const std::string& from, const std::string& to) {
  auto [from_dir, from_name] = Parent(from);
  auto [to_dir, to_name] = Parent(to);
  EntryPtr entry = from_dir ? Child(from_dir, from_name) : nullptr;
  if (!entry || !to_dir) throw std::runtime_error("cannot move " + from + " to " + to);
  from_dir->entries.erase(Capitals(from_name));
  entry->name = to_name;
  to_dir->entries[Capitals(to_name)] = entry;
}

}  // namespace memory_disk

namespace dos {
namespace {

using memory_disk::Entry;
using EntryPtr = std::shared_ptr<Entry>;

std::array<std::string, 26> roots;  // the disk's folder of each drive; empty: unmapped

// Where a full DOS name lies on the disk.
struct HostName {
  std::string path;  // on the disk, for messages
  EntryPtr entry;    // null when it is not there
  EntryPtr parent;   // the directory that holds it or is to hold it
  std::string last;  // its name there
  bool exists = false;
};

// The DOS code of a planned fault, an errno value as a real host meets it.
int FaultCode(int error) {
  switch (error) {
    case ENOENT: return kFileNotFound;
    case EIO: return kGeneralFailure;
    case EMFILE: return kTooManyOpenFiles;
    case EACCES: return kAccessDenied;
    case ENOMEM: return kInsufficientMemory;
    case EROFS: return kWriteProtected;
    case EXDEV: return kNotSameDevice;
    case ENOSPC: return kDiskFull;
    case EFBIG: return kFileTooLarge;
    case EBUSY: return kSharingViolation;
    default:
      KeepHostErrorText(std::strerror(error));
      return kHostError;
  }
}

// One step that is a system call on a real host: kOk, or the code of the
// fault a test planned for it.
int Step() {
  int error = 0;
  return host::TakeFault(error) ? FaultCode(error) : kOk;
}

struct OpenFile {
  EntryPtr entry;  // null: the handle is free
  uint32_t position = 0;
  bool writable = false;
  bool lock = false;  // a directory held by LockDirectory
};
bool InUse(const OpenFile& file) { return file.entry != nullptr; }
HandleTable<OpenFile, InUse> files;

int AddHandle(const EntryPtr& entry, bool writable, bool lock, Handle& handle) {
  OpenFile* file = files.Free(handle);
  if (file == nullptr) return kTooManyOpenFiles;
  *file = OpenFile{entry, 0, writable, lock};
  return kOk;
}

OpenFile* FileOf(Handle handle) {
  OpenFile* file = files.Find(handle);
  return file != nullptr && !file->lock ? file : nullptr;
}

std::string Capitals(std::string name) {
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

EntryPtr Add(const EntryPtr& dir, const std::string& name, bool directory) {
  return dir->entries[Capitals(name)] = memory_disk::NewEntry(name, directory);
}

// Takes the entry out of its directory.
void TakeOut(const HostName& host) { host.parent->entries.erase(Capitals(host.entry->name)); }

std::vector<std::string> Components(const char* full) {
  std::vector<std::string> parts;
  for (const char* p = full + 3; *p != 0;) {
    const char* end = p;
    while (*end != 0 && *end != '\\') ++end;
    parts.emplace_back(p, end);
    p = *end != 0 ? end + 1 : end;
  }
  return parts;
}

bool OnRoot(const std::string& root, const std::string& path) {
  if (root == "/") return path[0] == '/';
  return path == root || path.compare(0, root.size() + 1, root + "/") == 0;
}

// One look at each entry on the way, as a host looks at each component.
int ToHost(const Path& full, HostName& host) {
  const std::string& root = roots[full[0] - 'A'];
  if (root.empty()) return kInvalidDrive;
  int code = Step();
  if (code != kOk) return code;
  host = HostName{root, memory_disk::Find(root), nullptr, "", true};
  if (!host.entry || !host.entry->directory) return kPathNotFound;
  std::vector<std::string> parts = Components(full.CStr());
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!host.entry->directory) return kPathNotFound;
    if ((code = Step()) != kOk) return code;
    host.parent = host.entry;
    auto found = host.parent->entries.find(parts[i]);
    host.entry = found != host.parent->entries.end() ? found->second : nullptr;
    host.last = host.entry ? host.entry->name : parts[i];
    host.path += "/" + host.last;
    if (!host.entry && i + 1 < parts.size()) return kPathNotFound;
  }
  host.exists = host.entry != nullptr;
  return kOk;
}

// A directory that a name stands for, which must be there.
int ResolveDirectory(const char* name, Path& full, HostName& host) {
  int code = Resolve(name[0] == 0 ? "." : name, full, host);
  if (code != kOk) return code;
  return host.exists && host.entry->directory ? kOk : kPathNotFound;
}

}  // namespace

StartProblem InitDrives(const DriveFolders& drives, const char* host_cwd, ShortString<255>& name) {
  std::array<std::string, 26> table;
  bool any = false;
  for (int i = 0; i < 26; ++i) {
    if (drives.folder[i] == nullptr) continue;
    table[i] = drives.folder[i];
    while (table[i].size() > 1 && table[i].back() == '/') table[i].pop_back();
    any = true;
  }
  if (!any) table['C' - 'A'] = "/";
  const std::string cwd = host_cwd;
  int drive = cwd.empty() ? -1 : drives::DriveHolding(table, cwd, OnRoot);
  if (drive < 0) return StartProblem::kNoDrive;
  StartDirectory start(drive);
  for (const std::string& part : memory_disk::PathNames(cwd.substr(table[drive] == "/" ? 0 : table[drive].size()))) {
    if (start.Add(part.c_str())) continue;
    name.AssignCut(part.c_str());  // named in a message
    return StartProblem::kUnnameable;
  }
  if (!start.Enter()) return StartProblem::kTooLong;
  roots = table;
  return StartProblem::kNone;
}

// The temporary files the run made; a run that tests start anew
// (CloseAllHandles) leaves its own as a stopped run would.
std::set<std::string> made_by_this_run;

void CloseAllHandles() {
  for (OpenFile& file : files.Entries()) file = OpenFile{};
  made_by_this_run.clear();
}

void CurrentHostFolder(Path& folder) {
  Path full;
  HostName host;
  folder.Clear();
  if (Resolve(".", full, host) == kOk) folder.AssignCut(host.path.c_str());  // named in a message
}

// As on POSIX, whose host the disk stands in for in the core's tests.
void ShortPathAdvice(Path& advice) {
  Path folder;
  CurrentHostFolder(folder);
  advice = "Map a drive to the door's folder for a short DOS path, as in TOLVANE_DRIVES='D=";
  advice.Append(folder);
  advice.Append("' (see --help).");
}

// As on POSIX, where a run without a drive map takes C: for the root: the
// tests that show what the sysop is told then say so.
bool drives_assumed = false;
void SetDrivesAssumed(bool assumed) { drives_assumed = assumed; }
bool DrivesAssumed() { return drives_assumed; }

const char* DriveMapAdvice() { return "Is TOLVANE_DRIVES set as when it was made? See --help."; }

// The lock goes with the program that held it: nothing is left to take away.
void LockAdvice(const char*, Path& advice) { advice.Clear(); }

int FindFirst(const char* name, uint8_t attribute_mask) {
  Path full, last;
  HostName dir;
  int code = ResolveFind(name, full, last, dir);
  if (code == kOk && !dir.entry->directory) code = kPathNotFound;
  if (code == kOk) code = Step();
  if (code != kOk) return Report(code);
  bool pattern = HasWildcards(last.CStr());
  for (const auto& [key, entry] : dir.entry->entries) {
    bool named = pattern ? MatchesPattern(last.CStr(), entry->name.c_str()) : SameName(last.CStr(), entry->name.c_str());
    if (named && (!entry->directory || (attribute_mask & kDirectory) != 0)) return kOk;
  }
  return Report(pattern ? kNoMoreFiles : kFileNotFound);
}

int Open(const char* name, Access access, Handle& handle) {
  HostName host;
  int code = ResolveExisting(name, host);
  bool writing = access == Access::kReadWrite;
  if (code == kOk && (host.entry->directory || (writing && host.entry->read_only))) code = kAccessDenied;
  if (code == kOk) code = Step();
  if (code == kOk) code = AddHandle(host.entry, writing, false, handle);
  return Report(code);
}

int Create(const char* name, Handle& handle) {
  Path full;
  HostName host;
  int code = ResolveToMake(name, kOk, full, host);
  if (code == kOk && host.exists && (host.entry->directory || host.entry->read_only)) code = kAccessDenied;
  if (code == kOk) code = Step();
  if (code != kOk) return Report(code);
  EntryPtr file = host.exists ? host.entry : Add(host.parent, host.last, false);
  file->bytes.clear();
  return Report(AddHandle(file, true, false, handle));
}

int CreateNew(const char* name, Handle& handle) {
  Path full;
  HostName host;
  int code = ResolveToMake(name, kFileExists, full, host);
  if (code == kOk) code = Step();
  if (code == kOk) code = AddHandle(Add(host.parent, host.last, false), true, false, handle);
  return Report(code);
}

// A disk in memory has one maker: every run is this one.
int CreateTemporary(const char* directory, Path& name, Handle& handle) {
  Path full;
  HostName host;
  int code = ResolveDirectory(directory, full, host);
  if (code != kOk) return Report(code);
  return Report(CreateUnderFreeName(full, 1, name, [&](const Path&, const char* temporary) {
    if (host.entry->entries.count(temporary) != 0) return kFileExists;
    int step = Step();
    if (step != kOk) return step;
    made_by_this_run.insert(temporary);
    return AddHandle(Add(host.entry, temporary, false), true, false, handle);
  }));
}

// Erases the leftovers of the directory, or with found only looks for one.
int ClearOrFindLeftovers(const char* directory, bool* found) {
  Path full;
  HostName host;
  int code = ResolveDirectory(directory, full, host);
  if (code != kOk) return Report(code);
  for (auto it = host.entry->entries.begin(); it != host.entry->entries.end();) {
    unsigned long maker = 0;
    bool leftover = IsTemporaryName(it->first.c_str(), maker) && !it->second->directory &&
                    made_by_this_run.count(it->first) == 0;
    if (leftover && found != nullptr) *found = true;
    it = leftover && found == nullptr ? host.entry->entries.erase(it) : std::next(it);
  }
  return kOk;
}

int ClearLeftovers(const char* directory) { return ClearOrFindLeftovers(directory, nullptr); }

int FindLeftovers(const char* directory, bool& found) {
  found = false;
  return ClearOrFindLeftovers(directory, &found);
}

int Read(Handle handle, void* buffer, uint16_t count, uint16_t& moved) {
  moved = 0;
  OpenFile* file = FileOf(handle);
  if (file == nullptr) return Report(kInvalidHandle);
  int code = Step();
  if (code != kOk) return Report(code == kGeneralFailure ? kReadFault : code);
  const std::string& bytes = file->entry->bytes;
  if (file->position >= bytes.size()) return kOk;
  moved = static_cast<uint16_t>(std::min<size_t>(count, bytes.size() - file->position));
  std::memcpy(buffer, bytes.data() + file->position, moved);
  file->position += moved;
  return kOk;
}

// A full disk or a file too large shows as a short count, as on DOS.
int Write(Handle handle, const void* buffer, uint16_t count, uint16_t& moved) {
  moved = 0;
  OpenFile* file = FileOf(handle);
  if (file == nullptr) return Report(kInvalidHandle);
  if (!file->writable) return Report(kAccessDenied);
  int code = Step();
  if (code == kDiskFull || code == kFileTooLarge) {
    Report(code);
    return kOk;
  }
  if (code != kOk) return Report(code == kGeneralFailure ? kWriteFault : code);
  std::string& bytes = file->entry->bytes;
  if (count == 0 || bytes.size() < file->position) bytes.resize(file->position, '\0');
  bytes.replace(file->position, count, static_cast<const char*>(buffer), count);
  file->position += count;
  moved = count;
  return kOk;
}

int Seek(Handle handle, uint32_t position) {
  OpenFile* file = FileOf(handle);
  int code = file == nullptr ? kInvalidHandle : Step();
  if (code == kOk) file->position = position;
  return Report(code);
}

int FileSize(Handle handle, uint32_t& size) {
  OpenFile* file = FileOf(handle);
  int code = file == nullptr ? kInvalidHandle : Step();
  if (code == kOk) size = static_cast<uint32_t>(file->entry->bytes.size());
  return Report(code);
}

int Commit(Handle handle) { return Report(FileOf(handle) == nullptr ? kInvalidHandle : Step()); }

// The handle is released whatever fails.
int Close(Handle handle) {
  OpenFile* file = FileOf(handle);
  if (file == nullptr) return Report(kInvalidHandle);
  *file = OpenFile{};
  return Report(Step());
}

int Erase(const char* name) {
  HostName host;
  int code = ResolveExisting(name, host);
  if (code == kOk && (host.entry->directory || host.entry->read_only)) code = kAccessDenied;
  if (code == kOk) code = Step();
  if (code == kOk) TakeOut(host);
  return Report(code);
}

int MayErase(const char* name) {
  HostName host;
  int code = ResolveExisting(name, host);
  if (code == kOk && (host.entry->directory || host.entry->read_only)) code = kAccessDenied;
  return Report(code);
}

int MakeDirectory(const char* name) {
  Path full;
  HostName host;
  int code = ResolveToMake(name, kAccessDenied, full, host);
  if (code == kOk) code = Step();
  if (code == kOk) Add(host.parent, host.last, true);
  return Report(code);
}

int GetAttributes(const char* name, uint8_t& attributes) {
  HostName host;
  int code = ResolveExisting(name, host);
  if (code != kOk) return Report(code);
  attributes = host.entry->directory ? kDirectory : kArchive;
  if (host.entry->read_only) attributes |= kReadOnly;
  return kOk;
}

int ChangeDirectory(const char* name) {
  HostName host;
  return ChangeInto(name, host, [](const HostName& entry) { return entry.entry->directory ? kOk : kPathNotFound; });
}

int GetCurrentDirectory(Path& path) {
  CurrentDirectoryName(path);
  return kOk;
}

// The file takes the place of the target under the target's own spelling.
int ReplaceFile(const char* source, const char* target) {
  HostName from, to;
  int code = ResolveRename(source, target, from, to);
  if (code == kOk && from.entry->directory) code = kAccessDenied;
  if (code == kOk && to.exists && (to.entry->directory || to.entry->read_only)) code = kAccessDenied;
  if (code == kOk) code = Step();
  if (code != kOk) return Report(code);
  TakeOut(from);
  from.entry->name = to.last;
  to.parent->entries[Capitals(to.last)] = from.entry;
  return kOk;
}

int CommitDirectory(const char* name) {
  Path full;
  HostName host;
  int code = ResolveDirectory(name, full, host);
  return Report(code != kOk ? code : Step());
}

int SameFile(const char* a, const char* b, bool& same) {
  HostName host_a, host_b;
  int code = ResolveExisting(a, host_a);
  if (code == kOk) code = ResolveExisting(b, host_b);
  if (code == kOk) same = host_a.entry == host_b.entry;
  return Report(code);
}

// The disk keeps one entry per name whatever its case.
int NameIsUnique(const char* name) {
  Path full;
  HostName host;
  return Report(Resolve(name, full, host));
}

int LockDirectory(const char* name, Handle& lock) {
  Path full;
  HostName host;
  int code = ResolveDirectory(name, full, host);
  if (code == kOk) code = Step();
  for (const OpenFile& file : files.Entries())
    if (code == kOk && file.lock && file.entry == host.entry) code = kLockViolation;
  if (code == kOk) code = AddHandle(host.entry, false, true, lock);
  return Report(code);
}

int Unlock(Handle lock) {
  OpenFile* file = files.Find(lock);
  if (file == nullptr || !file->lock) return Report(kInvalidHandle);
  *file = OpenFile{};
  return kOk;
}

}  // namespace dos
