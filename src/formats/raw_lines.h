// The lines of a door text file as they stand, for telling the sysop where
// a file differs from what the tools write: each line's bytes, its length
// and how it ends. A byte 26 ends the text, as it does for the door.
#ifndef TOLVANE_FORMATS_RAW_LINES_H_
#define TOLVANE_FORMATS_RAW_LINES_H_

#include <cstdint>

#include "formats/text_lines.h"
#include "platform/short_string.h"

struct RawLine {
  enum Ending : uint8_t { kCrLf, kLineFeed, kCarriageReturn, kEndOfFile };
  ShortString<80> text;  // its first 80 bytes
  uint16_t length = 0;   // all of them, up to 65535
  Ending ending = kCrLf;
  bool control = false;  // it holds a control character (a tab, a NUL ...)
};

// The next line; false at the end of the text. A CR, an LF or both end a
// line; reader.error tells whether the file could be read.
bool ReadRawLine(TextReader& reader, RawLine& line);

#endif  // TOLVANE_FORMATS_RAW_LINES_H_
