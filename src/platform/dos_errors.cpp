// Short texts for the DOS error codes, for the programs' messages.
#include "dos.h"

namespace dos {

// Any code without a case, including DOS codes dos.h does not define, reads "unknown error", so a
// new constant needs its own case here.
const char* ErrorText(int code) {
  switch (code) {
    case kOk: return "no error";
    case kFileNotFound: return "file not found";
    case kPathNotFound: return "path not found";
    case kTooManyOpenFiles: return "too many open files";
    case kAccessDenied: return "access denied";
    case kInvalidHandle: return "invalid handle";
    case kInsufficientMemory: return "not enough memory";
    case kInvalidDrive: return "invalid drive";
    case kNotSameDevice: return "not on the same disk";
    case kNoMoreFiles: return "no more files";
    case kWriteProtected: return "the disk is write-protected";
    case kWriteFault: return "write fault";
    case kReadFault: return "read fault";
    case kGeneralFailure: return "input/output error";
    case kSharingViolation: return "the file is in use";
    case kLockViolation: return "another program is working there";
    case kDiskFull: return "disk full";
    case kFileExists: return "a file of that name exists";
    case kFileTooLarge: return "file too large";
    case kNotAFile: return "it is not a plain file";
    case kSymbolicLink: return "it is a symbolic link";
    // Both codes fall through to HostErrorText, since only the host knows which names clashed or
    // what its own failure said.
    case kAmbiguousName:
    case kHostError: return HostErrorText(code);
    default: return "unknown error";
  }
}

}  // namespace dos
