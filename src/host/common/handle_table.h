// The DOS handles a host gives out for its open files: the numbers from 5
// on (those below are DOS's own devices), each standing for one entry of a
// table the host keeps, such as a descriptor with its buffer or a Win32
// handle. InUse tells an entry that stands for an open file from a free one;
// a value-initialised entry is free.
#ifndef TOLVANE_HOST_COMMON_HANDLE_TABLE_H_
#define TOLVANE_HOST_COMMON_HANDLE_TABLE_H_

#include "platform/dos.h"

namespace dos {

template <typename Entry, bool (*InUse)(const Entry&)>
class HandleTable {
 public:
  static constexpr int kSize = 64;

  // The entry an open handle stands for; null for any other number.
  Entry* Find(Handle handle) {
    int i = handle - kFirst;
    return i >= 0 && i < kSize && InUse(entries_[i]) ? &entries_[i] : nullptr;
  }
  // The first free entry, and its handle; null when every handle is taken.
  Entry* Free(Handle& handle) {
    for (int i = 0; i < kSize; ++i) {
      if (InUse(entries_[i])) continue;
      handle = static_cast<Handle>(kFirst + i);
      return &entries_[i];
    }
    return nullptr;
  }
  // Every entry, open or free.
  Entry (&Entries())[kSize] { return entries_; }

 private:
  static constexpr Handle kFirst = 5;
  Entry entries_[kSize] = {};
};

}  // namespace dos

#endif  // TOLVANE_HOST_COMMON_HANDLE_TABLE_H_
