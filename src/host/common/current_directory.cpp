// The DOS current directories: where they start, and the current one as
// a full name.
#include "host/common/current_directory.h"

#include "platform/dos.h"

namespace dos {

CurrentDirs& Current() {
  static CurrentDirs current;
  return current;
}

bool CurrentDirsAt(int drive, const char* components, CurrentDirs& dirs) {
  dirs = CurrentDirs();
  dirs.drive = static_cast<char>('A' + drive);
  Path dos_cwd;
  dos_cwd.Append(dirs.drive);
  dos_cwd.Append(":\\");
  int length = 0;
  while (components[length] != 0) ++length;
  if (dos_cwd.length + length > Path::kMax) return false;
  dos_cwd.Append(components);
  Path full;
  if (FullName(dos_cwd.CStr(), dirs, full) != kOk) return false;
  dirs.DirOf(dirs.drive).Assign(full.text + 2, full.length - 2);
  return true;
}

void CurrentDirectoryName(Path& path) {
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
}

}  // namespace dos
