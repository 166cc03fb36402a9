// The names of the temporary files the DOS services make: "~TL", five
// base-36 digits of the maker's process number, ".$" and two of a count.
// No two running programs make the same name, and a later run can tell
// from a leftover's name whose it was and whether its maker still runs.
#ifndef TOLVANE_HOST_COMMON_TEMPORARY_NAMES_H_
#define TOLVANE_HOST_COMMON_TEMPORARY_NAMES_H_

#include <string>

#include "platform/dos.h"

// How many names one process has: the count runs from 0 below this.
constexpr unsigned kTemporaryNamesPerMaker = 36 * 36;
// A DOS pattern that every temporary name matches.
constexpr char kTemporaryPattern[] = "~TL?????.$??";

// The value in upper-case base-36 digits, the lowest digits only.
std::string Base36(unsigned long value, int digits);
std::string TemporaryName(unsigned long maker, unsigned count);
// The process number in a temporary name; 0 for a name that is none.
unsigned long MakerOf(const std::string& name);
// The full DOS name of a temporary file in the directory of a full name.
dos::Path TemporaryPath(const dos::Path& directory, const std::string& temporary);

#endif  // TOLVANE_HOST_COMMON_TEMPORARY_NAMES_H_
