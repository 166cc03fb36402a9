// Reading a copy back against its original, byte for byte: only a copy
// known to hold the same bytes lets its original be erased.
#ifndef TOLVANE_CONVERT_COPY_COMPARE_H_
#define TOLVANE_CONVERT_COPY_COMPARE_H_

#include <cstdint>

// How a copy stands to its original. kLeadingPart: it holds the first bytes
// of the original and nothing else, as a copy cut off by an earlier run
// leaves it. kOriginalUnreadable, kCopyUnreadable: that file could not be
// opened or read; error says why.
enum class Match : uint8_t {
  kSame,
  kLeadingPart,
  kDifferent,
  kOriginalUnreadable,
  kCopyUnreadable,
};

Match CompareWithOriginal(const char* original, const char* copy, int& error);

#endif  // TOLVANE_CONVERT_COPY_COMPARE_H_
