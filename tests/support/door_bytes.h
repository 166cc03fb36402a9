// The bytes of the door's record files, for tests that plant them: a
// catalogue record and a category file of a given number of words.
#ifndef TOLVANE_TESTS_DOOR_BYTES_H_
#define TOLVANE_TESTS_DOOR_BYTES_H_

#include <cstddef>
#include <string>

// A record of TOLVANE.CAT: the name's length, the name, filled to 13 bytes.
inline std::string Record(const std::string& name, char filler = '\0') {
  std::string record(1, static_cast<char>(name.size()));
  record += name;
  record.resize(13, filler);
  return record;
}

// A category file of whole 102-byte word records.
inline std::string Words(int words) { return std::string(static_cast<size_t>(words) * 102, 'w'); }

#endif  // TOLVANE_TESTS_DOOR_BYTES_H_
