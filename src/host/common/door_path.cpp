// The current directory's DOS path, checked as the tools check it before
// they store it.
#include "host/common/door_path.h"

#include "formats/category_directory.h"
#include "platform/dos.h"

// Reads the current DOS directory and appends "CATEGORY", so CheckCategoryDirectory judges the
// directory the door would open rather than the door's own folder. The check's code picks both
// `advise` and the text put in `reason`, and only kStorable gives true.
bool CurrentPathStorable(ShortString<255>& reason, bool& advise) {
  dos::Path path;
  int error = dos::GetCurrentDirectory(path);
  if (error == dos::kOk) {
    // At a root the path already ends in a backslash, so "C:\" becomes "C:\CATEGORY" and "C:\DOOR"
    // becomes "C:\DOOR\CATEGORY", never with a doubled backslash.
    if (path.text[path.length - 1] != '\\') path.Append('\\');
    path.Append("CATEGORY");
  }
  DirectoryCheck check = error == dos::kOk ? CheckCategoryDirectory(path) : DirectoryCheck{};
  // A failed lookup borrows kNotUnique, so the last case of the switch below puts the DOS error's
  // text in `reason`.
  if (error != dos::kOk) {
    check.code = DirectoryCheck::kNotUnique;
    check.dos_error = error;
  }
  // Only a name DOS cannot take or an overlong path are problems that a drive mapped onto the
  // folder can shorten away.
  advise = check.code == DirectoryCheck::kNotDosName || check.code == DirectoryCheck::kTooLong;
  switch (check.code) {
    case DirectoryCheck::kStorable: return true;
    case DirectoryCheck::kNotDosName:
      reason = "\"";
      reason.Append(check.component);
      reason.Append("\" in the current directory's DOS path is no DOS name (at most 8 letters, "
                    "digits or marks such as _ and -, a dot and 3 more; no blanks): the door could not open its category "
                    "directory, and the setup refuses to store it");
      break;
    case DirectoryCheck::kTooLong:
      reason = "the current directory's DOS path is too long: its category directory would pass the "
               "80 characters that TOLVANE.CFG can hold";
      break;
    case DirectoryCheck::kNotUnique:
      reason = "the current directory's DOS path cannot be stored: ";
      reason.Append(dos::ErrorText(check.dos_error));
      break;
  }
  return false;
}
