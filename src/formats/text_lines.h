// The door's text files, read as one stream of characters and written as
// lines that each end in CR LF. A byte 26 (the DOS end-of-text mark) ends
// the stream for numbers, texts and line skips.
#ifndef TOLVANE_FORMATS_TEXT_LINES_H_
#define TOLVANE_FORMATS_TEXT_LINES_H_

#include <cstdint>

#include "platform/dos.h"
#include "platform/short_string.h"
#include "toolkit/files.h"

constexpr int kEndOfText = 26;

struct TextReader {
  dos::Handle handle = -1;
  uint8_t buffer[256];
  uint16_t filled = 0;
  uint16_t position = 0;
  int error = dos::kOk;  // the first read error met, if any
  // A line feed was taken that no carriage return came right before: the
  // file's lines end in LF alone, which the door does not take as line ends.
  bool bare_line_feed = false;
  int previous = -1;  // the character taken last
};

// Opens the file for reading only; returns the DOS error code.
int OpenText(TextReader& reader, const char* name);
void CloseText(TextReader& reader);

// The next character without taking it; -1 at the end of the file.
int PeekText(TextReader& reader);
int NextText(TextReader& reader);

// Blanks, control characters and line ends are passed over, then the word up
// to the next one is read as an optionally signed decimal number. The end of
// the file gives 0. False when the word is no whole number from -32768 to
// 32767; the value is then left alone.
bool ReadNumberField(TextReader& reader, int16_t& value);
// The same for a whole number from low to high.
bool ReadLongField(TextReader& reader, long low, long high, long& value);
// The next character as it stands; 26 at the end of the file.
uint8_t ReadCharacterField(TextReader& reader);
// The characters up to the next CR or the end of the file, at most Max kept.
template <int Max>
void ReadTextField(TextReader& reader, ShortString<Max>& text) {
  text.Clear();
  for (;;) {
    int c = PeekText(reader);
    if (c < 0 || c == 13 || c == kEndOfText) return;
    NextText(reader);
    text.Append(static_cast<char>(c));
  }
}
// Passes over the characters up to and including the next CR and one LF
// right behind it.
void SkipLine(TextReader& reader);

// Writes one line and its CR LF.
void WriteTextLine(WholeFile& file, const char* text, int length);
void WriteTextLine(WholeFile& file, const char* text);
void WriteNumberLine(WholeFile& file, long value);

#endif  // TOLVANE_FORMATS_TEXT_LINES_H_
