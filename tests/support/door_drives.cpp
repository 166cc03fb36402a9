// The drives of a test's door, mapped onto folders below its drive's root:
// the same on every disk a door is made on.
#include <stdexcept>

#include "temp_door.h"
#include "platform/dos_host.h"

void TempDoor::MapDrives(const std::map<char, std::string>& drives, const std::string& cwd) const {
  std::vector<std::string> folders;  // kept while InitDrives reads them
  dos::DriveFolders table;
  for (const auto& [letter, folder] : drives) folders.push_back(folder.empty() ? root_ : root_ + "/" + folder);
  size_t i = 0;
  for (const auto& [letter, folder] : drives) table.folder[letter - 'A'] = folders[i++].c_str();
  ShortString<255> name;
  std::string start = cwd.empty() ? root_ : root_ + "/" + cwd;
  if (dos::InitDrives(table, start.c_str(), name) != dos::StartProblem::kNone)
    throw std::runtime_error("the drives cannot start in " + start);
}
