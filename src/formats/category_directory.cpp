// The checks a category directory passes before it is stored for the door.
#include "formats/category_directory.h"

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/dos_names.h"

// The length is checked first, so a stored path is never cut short.
DirectoryCheck CheckCategoryDirectory(const ShortString<255>& path) {
  DirectoryCheck check;
  if (path.length > ShortString<80>::kMax) {
    check.code = DirectoryCheck::kTooLong;
    return check;
  }
  // Components start after "C:\" and after each backslash.
  for (int start = 3, end = 3; start < path.length; start = ++end) {
    while (end < path.length && path.text[end] != '\\') ++end;
    // Components are checked from column 3 on, past a drive and backslash such as "C:\". In
    // C:\BBS\MY DOOR\CATEGORY, "BBS" passes and "MY DOOR" is refused and kept in component.
    if (dos::IsDosName(path.text + start, end - start)) continue;
    check.code = DirectoryCheck::kNotDosName;
    check.component.AssignCut(path.text + start, end - start);
    return check;
  }
  // Uniqueness is asked of DOS only once every component is a DOS name; its error stays in
  // dos_error for the message.
  check.dos_error = dos::NameIsUnique(path.CStr());
  if (check.dos_error != dos::kOk) check.code = DirectoryCheck::kNotUnique;
  // Held to 80 characters above: nothing is cut.
  if (check.ok()) check.path.AssignCut(path);
  return check;
}

// Nothing is written for a storable path.
void ShowDirectoryProblem(const DirectoryCheck& check, const char* outcome) {
  ShortString<255> text;
  switch (check.code) {
    case DirectoryCheck::kStorable: return;
    case DirectoryCheck::kTooLong:
      text = "The door's path is too long: its category directory would pass the 80 characters "
             "that TOLVANE.CFG can hold.";
      break;
    case DirectoryCheck::kNotDosName:
      text = "The door cannot open its category directory: \"";
      text.Append(check.component);
      text.Append("\" in its path is no DOS name (at most 8 letters, digits or marks such as _ "
                  "and -, a dot and 3 more; no blanks).");
      break;
    case DirectoryCheck::kNotUnique:
      // An ambiguous name gets its own opening; any other DOS error is shown as a failure to look
      // at the path.
      if (check.dos_error == dos::kAmbiguousName) text = "The door's path is ambiguous: ";
      else text = "The door's path cannot be looked at: ";
      text.Append(dos::ErrorText(check.dos_error));
      text.Append(".");
      break;
  }
  SetTextColor(kLightRed);
  WriteWrapped(text.CStr());
  WriteLineEnd();
  dos::Path advice;  // how this host gives the door a short path
  // Advice on a short path is asked for only when the path is too long or holds a non-DOS name.
  // Those are the problems a shorter path mends; empty advice writes no row.
  if (check.code != DirectoryCheck::kNotUnique) dos::ShortPathAdvice(advice);
  if (!advice.Empty()) {
    WriteWrapped(advice.CStr());
    WriteLineEnd();
  }
  WriteWrapped(outcome);
  WriteLineEnd();
}
