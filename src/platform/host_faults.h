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
// With this as the error, the n-th call does not fail: the program is killed
// right before it is made, as a kill or a power cut stops it, with no step
// of tidying up. Only hosts that can kill themselves (POSIX) take it.
constexpr int kKilledHere = -9;
// Tests that run a workflow thousands of times count disk syncs (and can
// fail them) without waiting for the disk.
void SkipDiskSyncs(bool skip);

}  // namespace host

#endif  // TOLVANE_PLATFORM_HOST_FAULTS_H_
