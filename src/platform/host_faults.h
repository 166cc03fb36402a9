// Fault injection for tests, which every host provides over the calls its
// DOS services make: counting starts at CountCalls, and FailCall(n, e) makes
// the n-th call from then on (1 for the next) fail once with the error a
// real host gives for the errno value e (EIO, ENOSPC, EMFILE, EACCES ...).
#ifndef TOLVANE_PLATFORM_HOST_FAULTS_H_
#define TOLVANE_PLATFORM_HOST_FAULTS_H_

namespace host {

void CountCalls();
long CallsCounted();
void FailCall(long n, int error);
// Tests that run a workflow thousands of times count disk syncs (and can
// fail them) without waiting for the disk.
void SkipDiskSyncs(bool skip);

}  // namespace host

#endif  // TOLVANE_PLATFORM_HOST_FAULTS_H_
