// The count of the calls a host's DOS services make, and the one fault a
// test can plan among them (platform/host_faults.h): each host's call
// wrappers ask here before every call whether it is the one to fail, and
// give the planned error in the host's own terms.
#ifndef TOLVANE_HOST_COMMON_CALL_FAULTS_H_
#define TOLVANE_HOST_COMMON_CALL_FAULTS_H_

#include "platform/host_faults.h"

namespace host {

// Counts one call; true when it is the one planned to fail, with the errno
// value the test named in error.
bool TakeFault(int& error);
// True while tests ask for disk syncs to be counted but not waited for.
bool DiskSyncsSkipped();

}  // namespace host

#endif  // TOLVANE_HOST_COMMON_CALL_FAULTS_H_
