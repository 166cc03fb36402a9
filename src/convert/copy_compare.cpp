// A copy read back against its original in blocks, both files open for
// reading only.
#include "convert/copy_compare.h"

#include "platform/dos.h"

namespace {

// Each file is read in blocks as large as CopyFile's, both into one buffer.
constexpr uint16_t kBlock = 2048;

// Whether the first count bytes of two blocks are the same, a word at a
// time: the blocks are words, which Read fills as bytes.
bool SameBytes(const uint64_t* a, const uint64_t* b, int count) {
  uint64_t differ = 0;
  int words = count / 8;
  for (int i = 0; i < words; ++i) differ |= a[i] ^ b[i];
  const uint8_t* bytes_a = reinterpret_cast<const uint8_t*>(a);
  const uint8_t* bytes_b = reinterpret_cast<const uint8_t*>(b);
  for (int i = words * 8; i < count; ++i) differ |= bytes_a[i] ^ bytes_b[i];
  return differ == 0;
}

// Reads both open files to the end of the copy or the first difference.
Match CompareOpen(dos::Handle original, dos::Handle copy, int& error) {
  static uint64_t blocks[2 * kBlock / 8];
  uint64_t *block_a = blocks, *block_b = blocks + kBlock / 8;
  for (;;) {
    uint16_t read_a = 0, read_b = 0;
    error = dos::Read(original, block_a, kBlock, read_a);
    if (error != dos::kOk) return Match::kOriginalUnreadable;
    error = dos::Read(copy, block_b, kBlock, read_b);
    if (error != dos::kOk) return Match::kCopyUnreadable;
    if (read_b > read_a || !SameBytes(block_a, block_b, read_b)) return Match::kDifferent;
    if (read_a == 0) return Match::kSame;
    if (read_b < read_a) return Match::kLeadingPart;
  }
}

}  // namespace

Match CompareWithOriginal(const char* original, const char* copy, int& error) {
  dos::Handle a = -1, b = -1;
  error = dos::Open(original, dos::Access::kRead, a);
  if (error != dos::kOk) return Match::kOriginalUnreadable;
  error = dos::Open(copy, dos::Access::kRead, b);
  if (error != dos::kOk) {
    dos::Close(a);
    return Match::kCopyUnreadable;
  }
  Match match = CompareOpen(a, b, error);
  // Files opened for reading only lose nothing when closing fails.
  dos::Close(a);
  dos::Close(b);
  return match;
}
