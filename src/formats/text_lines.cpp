// Reading and writing the door's CR LF text files.
#include "formats/text_lines.h"

int OpenText(TextReader& reader, const char* name) {
  reader.filled = reader.position = 0;
  reader.error = dos::kOk;
  return dos::Open(name, dos::Access::kRead, reader.handle);
}

void CloseText(TextReader& reader) {
  dos::Close(reader.handle);
  reader.handle = -1;
}

int PeekText(TextReader& reader) {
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
  if (c >= 0) ++reader.position;
  return c;
}

bool ReadNumberField(TextReader& reader, int16_t& value) {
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
  if (c == '+' || c == '-') {
    negative = c == '-';
    NextText(reader);
  }
  for (c = PeekText(reader); c > ' '; c = PeekText(reader)) {
    NextText(reader);
    if (c < '0' || c > '9') valid = false;
    else if (magnitude <= 32768) magnitude = magnitude * 10 + (c - '0');
    ++digits;
  }
  long signed_value = negative ? -magnitude : magnitude;
  if (!valid || digits == 0 || signed_value < -32768 || signed_value > 32767) return false;
  value = static_cast<int16_t>(signed_value);
  return true;
}

uint8_t ReadCharacterField(TextReader& reader) {
  int c = NextText(reader);
  return c < 0 ? kEndOfText : static_cast<uint8_t>(c);
}

void SkipLine(TextReader& reader) {
  for (;;) {
    int c = PeekText(reader);
    if (c < 0 || c == kEndOfText) return;
    NextText(reader);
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

void WriteNumberLine(WholeFile& file, int16_t value) {
  char digits[8];
  int n = 0;
  long magnitude = value < 0 ? -static_cast<long>(value) : value;
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  char line[8];
  int length = 0;
  if (value < 0) line[length++] = '-';
  while (n > 0) line[length++] = digits[--n];
  WriteTextLine(file, line, length);
}
