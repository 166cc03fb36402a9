// The DOS services' last failure and the host's words for it.
#include "host/common/last_error.h"

#include "platform/dos.h"

namespace dos {
namespace {

int last_error = kOk;
ShortString<127> host_error_text;

}  // namespace

int Report(int code) {
  if (code != kOk) last_error = code;
  return code;
}

void KeepHostErrorText(const char* text) { host_error_text.AssignCut(text); }

int LastError() { return last_error; }

const char* HostErrorText(int) { return host_error_text.CStr(); }

}  // namespace dos
