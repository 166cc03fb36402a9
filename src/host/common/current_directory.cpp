// The DOS current directories: where they start, and the current one as
// a full name.
#include "host/common/current_directory.h"

#include "platform/dos.h"

namespace dos {

CurrentDirs& Current() {
  static CurrentDirs current;
  return current;
}

bool StartDirectory::Add(const char* component) {
  int length = 0;
  bool separator = false;
  for (; component[length] != 0; ++length) separator = separator || component[length] == '\\';
  bool dots = component[0] == '.' && (length == 1 || (length == 2 && component[1] == '.'));
  if (separator || dots) return false;
  // "C:\\" goes before it, and a backslash between it and the one before.
  too_long_ = too_long_ || 3 + below_.length + (below_.Empty() ? 0 : 1) + length > Path::kMax;
  if (!below_.Empty()) below_.Append('\\');
  below_.Append(component);
  return true;
}

bool StartDirectory::Enter() const {
  CurrentDirs dirs;
  dirs.drive = static_cast<char>('A' + drive_);
  Path dos_cwd;
  dos_cwd.Append(dirs.drive);
  dos_cwd.Append(":\\");
  dos_cwd.Append(below_);
  Path full;
  if (too_long_ || FullName(dos_cwd.CStr(), dirs, full) != kOk) return false;
  dirs.DirOf(dirs.drive).AssignCut(full.text + 2, full.length - 2);  // shorter than full
  Current() = dirs;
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
