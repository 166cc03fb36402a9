// The DOS current directories: the current drive and the current directory
// of each drive, where a name that is not full begins. Each host's lookup
// keeps beside them how the host spells them.
#ifndef TOLVANE_HOST_COMMON_CURRENT_DIRECTORY_H_
#define TOLVANE_HOST_COMMON_CURRENT_DIRECTORY_H_

#include "platform/dos_names.h"

namespace dos {

CurrentDirs& Current();
// The current drive and directory as GetCurrentDirectory gives them: "C:\"
// at a root, else "C:\DOOR".
void CurrentDirectoryName(Path& path);

// The directory a program starts in, component by component below its
// drive's folder, as DOS is to see it; once whole it becomes the current
// directory, on a drive that becomes current.
class StartDirectory {
 public:
  explicit StartDirectory(int drive) : drive_(drive) {}  // 0 for A
  // Adds the next component; false for one DOS cannot name (a backslash in
  // it, "." or "..").
  bool Add(const char* component);
  // Makes it current; false, and nothing changed, when its DOS path would
  // be too long.
  bool Enter() const;

 private:
  int drive_;
  Path below_;  // the components, backslashes between them
  bool too_long_ = false;
};

}  // namespace dos

#endif  // TOLVANE_HOST_COMMON_CURRENT_DIRECTORY_H_
