// The names of the temporary files the DOS services make: "~TL", five
// base-36 digits of the maker (its process number, or under DOS a mark of
// the run), a dot, a kind ('$' for a new file, 'B' for an old one set
// aside) and two digits of a count. No two running programs make the same
// name, and a later run can tell from a leftover's name whose it was.
#ifndef TOLVANE_HOST_COMMON_TEMPORARY_NAMES_H_
#define TOLVANE_HOST_COMMON_TEMPORARY_NAMES_H_

#include "platform/dos.h"
#include "platform/short_string.h"

using TemporaryName = ShortString<12>;

// How many names one maker has of a kind: the count runs from 0 below this.
constexpr unsigned kTemporaryNamesPerMaker = 36 * 36;
// A DOS pattern that every new file's temporary name ('$') matches.
constexpr char kTemporaryPattern[] = "~TL?????.$??";

// Writes the value in upper-case base-36 digits, the lowest digits only.
void PutBase36(char* out, unsigned long value, int digits);

TemporaryName MakeTemporaryName(unsigned long maker, unsigned count, char kind = '$');
// True when the name is a temporary file's ('$'), with its maker.
bool IsTemporaryName(const char* name, unsigned long& maker);
// The full DOS name of a temporary file in the directory of a full name.
dos::Path TemporaryPath(const dos::Path& directory, const char* temporary);

// Makes a temporary file in the directory (a full DOS name) under the first
// of the maker's names that is free: make(full, name) creates the file of
// that full DOS name (name alone in the directory), giving kFileExists where
// one is there already. The full name of the file made lands in name.
template <typename Make>
int CreateUnderFreeName(const dos::Path& directory, unsigned long maker, dos::Path& name, Make make) {
  for (unsigned count = 0; count < kTemporaryNamesPerMaker; ++count) {
    TemporaryName temporary = MakeTemporaryName(maker, count);
    dos::Path full = TemporaryPath(directory, temporary.CStr());
    int code = make(full, temporary.CStr());
    if (code == dos::kFileExists) continue;
    if (code == dos::kOk) name = full;
    return code;
  }
  return dos::kFileExists;
}

#endif  // TOLVANE_HOST_COMMON_TEMPORARY_NAMES_H_
