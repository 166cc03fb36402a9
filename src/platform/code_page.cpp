// The code page in force, its bytes as Unicode and ASCII, and typed
// characters back to bytes.
#include "code_page.h"

namespace code_page {
namespace {

int in_force = kPc;
ShortString<255> origin;
long reported = -1;  // the system's active code page, when it was followed

// Bytes 0 to 31: the symbols the PC's character generator draws for them.
constexpr char16_t kLow[32] = {
    u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
};

// Bytes 128 to 255: accented letters, currency, line pieces, blocks, Greek
// and mathematical signs.
constexpr char16_t kHigh[128] = {
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'¢', u'£', u'¥', u'₧', u'ƒ',
    u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'⌐', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    u'α', u'ß', u'Γ', u'π', u'Σ', u'σ', u'µ', u'τ', u'Φ', u'Θ', u'Ω', u'δ', u'∞', u'φ', u'ε', u'∩',
    u'≡', u'±', u'≥', u'≤', u'⌠', u'⌡', u'÷', u'≈', u'°', u'∙', u'·', u'√', u'ⁿ', u'²', u'■', u'\u00A0',
};

// ASCII stand-ins; '_' marks a byte that has none and shows as '?'.
constexpr char kLowAscii[] = " ______*_o_____*><_!__-_^v><_-^v";
constexpr char kHighAscii[] =
    "CueaaaaceeeiiiAA"
    "E__ooouuyOU____f"
    "aiounNao_--__!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "________________"
    "=_><__/~_.._n2# ";
static_assert(sizeof kLowAscii == 33 && sizeof kHighAscii == 129);

// Where code page 865 differs from 437: two letters of the Nordic alphabets
// in place of the cent and yen signs, and the currency sign in place of ».
struct Nordic {
  uint8_t byte;
  char16_t unicode;
  char ascii;
};
constexpr Nordic kNordicBytes[] = {{0x9B, u'ø', 'o'}, {0x9D, u'Ø', 'O'}, {0xAF, u'¤', '?'}};

// The byte's meaning in code page 865 where it is not that of 437; null for
// every other byte, and for all under 437.
const Nordic* NordicByte(uint8_t byte) {
  if (in_force != kNordic) return nullptr;
  for (const Nordic& nordic : kNordicBytes)
    if (nordic.byte == byte) return &nordic;
  return nullptr;
}

}  // namespace

void Set(int number, const char* words) {
  in_force = Known(number) ? number : kPc;
  origin.AssignCut(words);  // shown in a report
  reported = -1;
}

void FollowSystem(long active, const char* system) {
  Set(Known(active) ? static_cast<int>(active) : kPc, system);
  reported = active;
}

int InForce() { return in_force; }

void Describe(ShortString<255>& line) {
  line = "Code page: ";
  line.AppendNumber(in_force);
  if (origin.Empty()) return;
  line.Append(" (");
  if (reported >= 0 && !Known(reported)) {
    line.Append("the default, as ");
    line.Append(origin);
    line.Append(" is ");
    if (reported > 0) line.AppendNumber(reported);
    else line.Append("not known");
  } else {
    line.Append(origin);
  }
  line.Append(")");
}

char32_t ToUnicode(uint8_t byte) {
  if (byte < 0x20) return kLow[byte];
  if (byte < 0x7F) return byte;
  if (byte == 0x7F) return U'\u2302';
  if (const Nordic* nordic = NordicByte(byte)) return nordic->unicode;
  return kHigh[byte - 0x80];
}

char ToAscii(uint8_t byte) {
  if (byte >= 0x20 && byte < 0x7F) return static_cast<char>(byte);
  if (const Nordic* nordic = NordicByte(byte)) return nordic->ascii;
  char c = '_';
  if (byte < 0x20) c = kLowAscii[byte];
  if (byte >= 0x80) c = kHighAscii[byte - 0x80];
  return c == '_' ? '?' : c;
}

bool FromUnicode(char32_t character, uint8_t& byte) {
  if (character < 0x80) {
    byte = static_cast<uint8_t>(character);
    return true;
  }
  for (int b = 1; b < 256; ++b) {
    if (b < 0x20 || b >= 0x7F) {
      if (ToUnicode(static_cast<uint8_t>(b)) == character) {
        byte = static_cast<uint8_t>(b);
        return true;
      }
    }
  }
  // Look-alikes a keyboard is more likely to send than the PC's own.
  if (character == U'β') {
    byte = 0xE1;
    return true;
  }
  if (character == U'μ') {
    byte = 0xE6;
    return true;
  }
  return false;
}

int ToUtf8(uint8_t byte, char* out) {
  char32_t c = ToUnicode(byte);
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (c >> 12));
  out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (c & 0x3F));
  return 3;
}

}  // namespace code_page
