// The count of the host's calls and the one planned fault among them.
#include "host/common/call_faults.h"

namespace host {
namespace {

long counted = 0;
long fail_at = 0;  // 0: no fault planned
int fail_error = 0;
bool skip_syncs = false;

}  // namespace

bool TakeFault(int& error) {
  ++counted;
  if (fail_at == 0 || counted != fail_at) return false;
  fail_at = 0;
  error = fail_error;
  return true;
}

bool DiskSyncsSkipped() { return skip_syncs; }

void CountCalls() {
  counted = 0;
  fail_at = 0;
}

long CallsCounted() { return counted; }

void SkipDiskSyncs(bool skip) { skip_syncs = skip; }

void FailCall(long n, int error) {
  fail_at = counted + n;
  fail_error = error;
}

}  // namespace host
