// The text reader under the door's text files: any bytes, read character by
// character and then field by field in an order the input chooses, with now
// and then one of the host's system calls failing. Characters come out as
// the file holds them across buffer refills, every read ends, and no field
// keeps more than it may or runs past a line end or the end-of-text mark.
#include <string>

#include "formats/text_lines.h"
#include "fuzz_door.h"

namespace {

template <int Max>
void CheckText(const ShortString<Max>& text) {
  if (text.length > Max || text.text[text.length] != 0) fuzz::Broken("a text field overran its room");
  for (int i = 0; i < text.length; ++i)
    if (text.text[i] == 13 || text.text[i] == kEndOfText) fuzz::Broken("a text field ran past its end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  uint8_t which = input.Byte(), error = input.Byte();
  std::string ops = input.Until(0xFF);
  if (ops.size() > 64) ops.resize(64);
  std::string bytes = input.Rest();
  fuzz::FreshDoor();
  fuzz::PutFile("DATA.TXT", bytes);

  // Every character in order, with a look before some of them.
  TextReader reader;
  if (OpenText(reader, "DATA.TXT") != dos::kOk) fuzz::Broken("a readable file did not open");
  for (size_t i = 0; i <= bytes.size(); ++i) {
    int expected = i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : -1;
    if (!ops.empty() && (ops[i % ops.size()] & 1) && PeekText(reader) != expected)
      fuzz::Broken("a look shows another character than the file holds");
    if (NextText(reader) != expected) fuzz::Broken("a character differs from the file's");
  }
  if (NextText(reader) != -1) fuzz::Broken("characters after the end of the file");
  CloseText(reader);

  // Fields in the order the input chose, each of which must take something
  // or stand at an end.
  fuzz::PlanFailure(which, error);
  bool returned = fuzz::Returns([&] {
    TextReader fields;
    if (OpenText(fields, "DATA.TXT") != dos::kOk) return;
    for (unsigned char op : ops) {
      switch (op % 6) {
        case 0: {
          int16_t value = 0;
          ReadNumberField(fields, value);
          break;
        }
        case 1: ReadCharacterField(fields); break;
        case 2: {
          ShortString<5> text;
          ReadTextField(fields, text);
          CheckText(text);
          break;
        }
        case 3: {
          ShortString<80> text;
          ReadTextField(fields, text);
          CheckText(text);
          break;
        }
        case 4: SkipLine(fields); break;
        default: NextText(fields); break;
      }
    }
    CloseText(fields);
  });
  if (returned && fuzz::OpenHandles() != 0) fuzz::Broken("the text reader left a handle open");
  return 0;
}
