// The DOS services' last failure, and the host's own words for a failure
// that DOS has no code for (kHostError) or that names host entries
// (kAmbiguousName): kept here for LastError and HostErrorText.
#ifndef TOLVANE_HOST_COMMON_LAST_ERROR_H_
#define TOLVANE_HOST_COMMON_LAST_ERROR_H_

namespace dos {

// Notes the code as the last failure (unless it is kOk) and gives it back.
int Report(int code);
// Keeps the words, in the code page in force, that HostErrorText gives;
// what passes 127 bytes is cut.
void KeepHostErrorText(const char* text);

}  // namespace dos

#endif  // TOLVANE_HOST_COMMON_LAST_ERROR_H_
