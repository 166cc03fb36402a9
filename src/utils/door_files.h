// Looks at the door's files that the door check and the repairs share. A
// failure to look or to read ends the program with a message naming the
// file, as everywhere in the tools.
#ifndef TOLVANE_UTILS_DOOR_FILES_H_
#define TOLVANE_UTILS_DOOR_FILES_H_

#include <cstdint>

#include "platform/dos.h"
#include "platform/short_string.h"

// The file's length; the DOS error code of opening it (it is not opened for
// writing).
int SizeOfFile(const char* name, uint32_t& size);

// Whether the file holds exactly these bytes, as the tools write it. The
// file must exist.
bool FileHolds(const char* name, const char* bytes, int length);

// Why a door file cannot be read, for the report: that it is a directory,
// else the text of the DOS error.
const char* WhyUnreadable(const char* name, int error);

// Warns where a door file that the tools rewrite is read-only: `stops`
// names the step that would end with an error. `shown` names it in the
// report.
void WarnIfReadOnly(const char* name, const char* shown, const char* stops);

// Whether the copy holds the first bytes of the original and no others, as
// a copy does that tl-convert finishes or takes as its own; one that cannot
// be read does not.
bool IsLeadingPartOf(const char* copy, const char* original);

// Whether the two names are one directory; a name that is not there is no
// other's.
bool SameDirectory(const char* a, const char* b);

// The directory a full name lies in: "C:\DOOR" of "C:\DOOR\CATEGORY", "C:\"
// of "C:\CATEGORY".
dos::Path ParentOf(const char* name);

// Control characters become dots, so that a file's bytes shown in the
// report do nothing to the terminal.
template <int Max>
void MakePrintable(ShortString<Max>& text) {
  for (int i = 0; i < text.length; ++i)
    if (static_cast<uint8_t>(text.text[i]) < ' ') text.text[i] = '.';
}

#endif  // TOLVANE_UTILS_DOOR_FILES_H_
