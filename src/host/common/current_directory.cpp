// The DOS current directories: where they start, and the current one as
// a full name.
#include "host/common/current_directory.h"

#include "platform/dos.h"

namespace dos {

CurrentDirs& Current() {
  static CurrentDirs current;
  return current;
}

bool CurrentDirsAt(int drive, const std::vector<std::string>& components,
                   const std::string& host_cwd, CurrentDirs& dirs, std::string& message) {
  dirs = CurrentDirs();
  dirs.drive = static_cast<char>('A' + drive);
  std::string dos_cwd = std::string(1, dirs.drive) + ":";
  for (const std::string& part : components) dos_cwd += "\\" + part;
  Path full;
  if (dos_cwd.size() > Path::kMax || FullName(dos_cwd.c_str(), dirs, full) != kOk) {
    message = "the current directory " + host_cwd + " is too long for a DOS path";
    return false;
  }
  dirs.DirOf(dirs.drive).AssignCut(full.text + 2, full.length - 2);  // shorter than full
  return true;
}

std::string UnnameableMessage(const std::string& host_cwd, const std::string& component) {
  return "the current directory " + host_cwd + " holds the name \"" + component +
         "\", which DOS cannot name";
}

int GetCurrentDirectory(Path& path) {
  const CurrentDirs& current = Current();
  const Path& dir = current.DirOf(current.drive);
  path.Clear();
  path.Append(current.drive);
  path.Append(':');
  if (dir.Empty()) {
    path.Append('\\');
  } else {
    path.Append(dir);
  }
  return kOk;
}

}  // namespace dos
