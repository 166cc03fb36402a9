// Whether the door in the current directory has a path the tools can store
// for it, said for --drives before any tool refuses it.
#ifndef TOLVANE_HOST_COMMON_DOOR_PATH_H_
#define TOLVANE_HOST_COMMON_DOOR_PATH_H_

#include "platform/short_string.h"

// True when the setup and tl-convert can store the category directory of a
// door in the current directory (formats/category_directory.h); else the
// reason, in the code page's bytes, naming the component at fault: one that
// is no DOS name or that has a namesake, or a path too long. `advise` is
// set where a drive mapped onto the door's folder mends it
// (dos::ShortPathAdvice).
bool CurrentPathStorable(ShortString<255>& reason, bool& advise);

#endif  // TOLVANE_HOST_COMMON_DOOR_PATH_H_
