// Reading a text file line by line, its line ends as they are.
#include "formats/raw_lines.h"

// An empty file, or one whose first byte is 26, has no line at all; once a line has started, the
// end of the text instead ends it with kEndOfFile and is left unread.
bool ReadRawLine(TextReader& reader, RawLine& line) {
  line.text.Clear();
  line.length = 0;
  line.control = false;
  int c = PeekText(reader);
  if (c < 0 || c == kEndOfText) return false;
  for (;;) {
    c = PeekText(reader);
    if (c < 0 || c == kEndOfText) {
      line.ending = RawLine::kEndOfFile;
      return true;
    }
    NextText(reader);
    if (c == 10) {
      line.ending = RawLine::kLineFeed;
      return true;
    }
    if (c == 13) {
      // The LF after a CR is taken along with it as one kCrLf ending; after a lone CR the next
      // byte stays for the next line.
      line.ending = PeekText(reader) == 10 ? RawLine::kCrLf : RawLine::kCarriageReturn;
      if (line.ending == RawLine::kCrLf) NextText(reader);
      return true;
    }
    if (c < ' ') line.control = true;
    line.text.Append(static_cast<char>(c));
    // length stops at 65535 so the uint16_t never wraps.
    if (line.length < 65535) ++line.length;
  }
}
