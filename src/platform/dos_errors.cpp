// Short texts for the DOS error codes, for the programs' messages.
#include "dos.h"

namespace dos {

const char* ErrorText(int code) {
  switch (code) {
    case kOk: return "no error";
    case kFileNotFound: return "file not found";
    case kPathNotFound: return "path not found";
    case kTooManyOpenFiles: return "too many open files";
    case kAccessDenied: return "access denied";
    case kInvalidHandle: return "invalid handle";
    case kInvalidDrive: return "invalid drive";
    case kNoMoreFiles: return "no more files";
    case kWriteFault: return "write fault";
    case kReadFault: return "read fault";
    case kDiskFull: return "disk full";
    default: return "unknown error";
  }
}

}  // namespace dos
