// The DOS current directories, and the current one as a full name.
#include "host/common/current_directory.h"

#include "platform/dos.h"

namespace dos {

CurrentDirs& Current() {
  static CurrentDirs current;
  return current;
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
