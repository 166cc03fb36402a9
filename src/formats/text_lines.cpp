// Reading and writing the door's CR LF text files.
#include "formats/text_lines.h"

int OpenText(TextReader& reader, const char* name) {
  // Clearing the buffer counts and the error lets a reader be opened again; previous at -1 means
  // no CR counts as taken before the first byte.
  reader.filled = reader.position = 0;
  reader.error = dos::kOk;
  reader.bare_line_feed = false;
  reader.previous = -1;
  return dos::Open(name, dos::Access::kRead, reader.handle);
}

void CloseText(TextReader& reader) {
  dos::Close(reader.handle);
  reader.handle = -1;
}

int PeekText(TextReader& reader) {
  // The file is read again only once every buffered byte is taken, and never after a failed read:
  // -1 is given again and the first error is kept.
  if (reader.position == reader.filled) {
    if (reader.error != dos::kOk) return -1;
    reader.position = 0;
    reader.error = dos::Read(reader.handle, reader.buffer, sizeof reader.buffer, reader.filled);
    if (reader.error != dos::kOk) reader.filled = 0;
    if (reader.filled == 0) return -1;
  }
  return reader.buffer[reader.position];
}

int NextText(TextReader& reader) {
  int c = PeekText(reader);
  if (c < 0) return c;
  ++reader.position;
  // For example, "a\nb" sets bare_line_feed, while "a\r\nb" leaves it false.
  if (c == 10 && reader.previous != 13) reader.bare_line_feed = true;
  reader.previous = c;
  return c;
}

bool ReadLongField(TextReader& reader, long low, long high, long& value) {
  int c = PeekText(reader);
  while (c >= 0 && c != kEndOfText && c <= ' ') {
    NextText(reader);
    c = PeekText(reader);
  }
  if (c < 0 || c == kEndOfText) {
    value = 0;
    return true;
  }
  bool negative = false, valid = true;
  int digits = 0;
  long magnitude = 0;
  // For -32768 to 32767 the limit is 32769. Digits met past it are still counted but no longer
  // added, so "999999" stops growing at 99999 and is refused as out of range.
  const long limit = (high > -low ? high : -low) + 1;  // beyond it the value is too large anyway
  if (c == '+' || c == '-') {
    negative = c == '-';
    NextText(reader);
  }
  // The word ends at the first byte up to a blank, including CR and 26, or at the end of the file;
  // that byte is left unread.
  for (c = PeekText(reader); c > ' '; c = PeekText(reader)) {
    NextText(reader);
    if (c < '0' || c > '9') valid = false;
    else if (magnitude <= limit) magnitude = magnitude * 10 + (c - '0');
    ++digits;
  }
  long signed_value = negative ? -magnitude : magnitude;
  // A lone sign has no digits and "12a" has a non-digit; either is refused after its whole word
  // has been taken.
  if (!valid || digits == 0 || signed_value < low || signed_value > high) return false;
  value = signed_value;
  return true;
}

bool ReadNumberField(TextReader& reader, int16_t& value) {
  long read = 0;
  if (!ReadLongField(reader, -32768, 32767, read)) return false;
  value = static_cast<int16_t>(read);
  return true;
}

uint8_t ReadCharacterField(TextReader& reader) {
  int c = NextText(reader);
  // A real byte 26 in the file looks the same as the end of the file.
  return c < 0 ? kEndOfText : static_cast<uint8_t>(c);
}

void SkipLine(TextReader& reader) {
  for (;;) {
    int c = PeekText(reader);
    if (c < 0 || c == kEndOfText) return;
    NextText(reader);
    // Only a CR ends the line; a bare LF is passed over like any other character.
    if (c == 13) break;
  }
  if (PeekText(reader) == 10) NextText(reader);
}

void WriteTextLine(WholeFile& file, const char* text, int length) {
  WriteWholeFile(file, text, length);
  WriteWholeFile(file, "\r\n", 2);
}

void WriteTextLine(WholeFile& file, const char* text) {
  int length = 0;
  while (text[length] != 0) ++length;
  WriteTextLine(file, text, length);
}

void WriteNumberLine(WholeFile& file, long value) {
  char digits[12];
  int n = 0;
  // Taking 0ul minus the value gives the magnitude even for the most negative long, which has no
  // positive long.
  unsigned long magnitude = value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  // The digits come lowest first and are turned round below, so -405 gives "504", then "-405".
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  char line[12];
  int length = 0;
  if (value < 0) line[length++] = '-';
  while (n > 0) line[length++] = digits[--n];
  WriteTextLine(file, line, length);
}
