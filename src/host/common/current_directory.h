// The DOS current directories: the current drive and the current directory
// of each drive, where a name that is not full begins. Each host's lookup
// keeps beside them how the host spells them.
#ifndef TOLVANE_HOST_COMMON_CURRENT_DIRECTORY_H_
#define TOLVANE_HOST_COMMON_CURRENT_DIRECTORY_H_

#include "platform/dos_names.h"

namespace dos {

CurrentDirs& Current();

}  // namespace dos

#endif  // TOLVANE_HOST_COMMON_CURRENT_DIRECTORY_H_
