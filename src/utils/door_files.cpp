// Sizes, contents and sameness of the door's files.
#include "utils/door_files.h"

#include "toolkit/files.h"
#include "utils/check_report.h"

int SizeOfFile(const char* name, uint32_t& size) {
  // Zeroed first, so a caller that ignores the error sees 0 rather than a stale value.
  size = 0;
  dos::Handle handle = -1;
  int error = dos::Open(name, dos::Access::kRead, handle);
  if (error != dos::kOk) return error;
  error = dos::FileSize(handle, size);
  int closed = dos::Close(handle);
  // An error from FileSize wins over one from closing; a close error is returned only when the
  // size was read.
  return error != dos::kOk ? error : closed;
}

bool FileHolds(const char* name, const char* bytes, int length) {
  dos::Handle handle = -1;
  int error = dos::Open(name, dos::Access::kRead, handle);
  if (error != dos::kOk) FailOnFile("Cannot read", name, error);
  uint32_t size = 0;
  error = dos::FileSize(handle, size);
  // A file of another size is never read: the loop below is skipped and the answer is false.
  bool same = error == dos::kOk && size == static_cast<uint32_t>(length);
  // Compared a piece at a time against what the tools would write.
  char piece[64];
  for (int at = 0; same && at < length;) {
    // Reads at most 64 bytes a time: a length of 150 is compared as 64, 64 and 22 bytes.
    uint16_t want = static_cast<uint16_t>(length - at < 64 ? length - at : 64), moved = 0;
    error = dos::Read(handle, piece, want, moved);
    // A short read counts as a read fault, which ends the program below, not a mismatch.
    if (error == dos::kOk && moved != want) error = dos::kReadFault;
    for (int i = 0; error == dos::kOk && i < want; ++i) same = same && piece[i] == bytes[at + i];
    if (error != dos::kOk) same = false;
    at += want;
  }
  int closed = dos::Close(handle);
  if (error == dos::kOk) error = closed;
  if (error != dos::kOk) FailOnFile("Cannot read", name, error);
  return same;
}

const char* WhyUnreadable(const char* name, int error) {
  uint8_t attributes = 0;
  if (dos::GetAttributes(name, attributes) == dos::kOk && (attributes & dos::kDirectory) != 0)
    return "it is a directory, not a file";
  return dos::ErrorText(error);
}

void WarnIfReadOnly(const char* name, const char* shown, const char* stops) {
  uint8_t attributes = 0;
  int error = dos::GetAttributes(name, attributes);
  if (error != dos::kOk) FailOnFile("Cannot look for", name, error);
  // Only when read-only is set and the directory bit is not: a read-only directory gives no
  // warning here.
  if ((attributes & (dos::kReadOnly | dos::kDirectory)) == dos::kReadOnly) Report(Finding::kReadOnly, shown, stops);
}

bool IsLeadingPartOf(const char* copy, const char* original) {
  dos::Handle a = -1, b = -1;
  if (dos::Open(original, dos::Access::kRead, a) != dos::kOk) return false;
  bool fits = dos::Open(copy, dos::Access::kRead, b) == dos::kOk;
  // Reads 64 bytes of each file per turn. The copy's piece must be no longer than the original's
  // and match it byte for byte, and reading stops when the copy returns less than 64. A 100-byte
  // copy of a 150-byte file compares 64 and 64 bytes, then 36 against 64, and fits; an empty copy
  // fits at once.
  for (bool more = fits; more;) {
    char piece_a[64], piece_b[64];
    uint16_t read_a = 0, read_b = 0;
    fits = dos::Read(b, piece_b, 64, read_b) == dos::kOk && dos::Read(a, piece_a, 64, read_a) == dos::kOk &&
           read_b <= read_a;
    for (int i = 0; fits && i < read_b; ++i) fits = piece_a[i] == piece_b[i];
    more = fits && read_b == 64;
  }
  // Files opened for reading lose nothing when closing fails.
  if (b >= 0) dos::Close(b);
  dos::Close(a);
  return fits;
}

bool SameDirectory(const char* a, const char* b) {
  bool same = false;
  int error = dos::SameFile(a, b, same);
  // A name that does not exist is answered false instead of ending the program.
  if (dos::MeansAbsent(error)) return false;
  if (error != dos::kOk) FailOnFile("Cannot look for", a, error);
  return same;
}

dos::Path ParentOf(const char* name) {
  dos::Path parent;
  parent.AssignCut(name);  // a DOS path: it fits
  // Cut is moved back to just after the last backslash: "C:\DOOR\CATEGORY" gives 8, truncated to
  // 7, "C:\DOOR"; "C:\CATEGORY" gives 3 and keeps "C:\"; a name with no backslash gives an empty
  // path.
  int cut = parent.length;
  while (cut > 0 && parent.text[cut - 1] != '\\') --cut;
  // "C:\X" keeps its root's backslash.
  parent.Truncate(cut == 3 && parent.text[1] == ':' ? 3 : (cut > 0 ? cut - 1 : 0));
  return parent;
}
