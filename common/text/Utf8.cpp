/*
 * Converts between UTF-8 and UTF-16 one scalar value at a time, putting U+FFFD where the input is
 * malformed. nDecodeOne and nReadUtf16 read a value and advance the index, and the two bounded
 * converters encode it or count its units. The string versions run a converter twice, first to
 * measure and then to fill.
 */
#include "common/text/Utf8.h"

#include "common/text/WideText.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one scalar value at text[*i] (count bytes), advancing *i.
char32_t nDecodeOne(const uint8_t* text, int32_t count, int32_t* i) {
  // The lead byte is consumed whatever follows, so the caller's loop moves on even over bad input.
  uint8_t lead = text[(*i)++];
  if (lead < 0x80) return lead;
  int32_t extra;
  char32_t value, minimum;
  // C0 and C1 could start nothing but overlong forms, and leads above F4 would exceed U+10FFFF, so
  // they fall through to the replacement, as do stray continuation bytes.
  if (lead >= 0xC2 && lead <= 0xDF) extra = 1, value = lead & 0x1F, minimum = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) extra = 2, value = lead & 0x0F, minimum = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) extra = 3, value = lead & 0x07, minimum = 0x10000;
  else return kReplacement;
  for (int32_t k = 0; k < extra; ++k) {
    // The bytes E2 41 thus give U+FFFD and then A, so a cut sequence does not swallow the next
    // character.
    if (*i >= count || (text[*i] & 0xC0) != 0x80) return kReplacement;  // the byte is read again
    value = (value << 6) | (text[(*i)++] & 0x3F);
  }
  // The sequence has been consumed whole by now, so E0 80 80 gives a single U+FFFD.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return kReplacement;
  return value;
}

// Reads one scalar value of UTF-16 text, advancing *i.
char32_t nReadUtf16(const char16_t* text, int32_t count, int32_t* i) {
  char16_t unit = text[(*i)++];
  if (unit < 0xD800 || unit > 0xDFFF) return unit;
  // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. When no low surrogate follows, one
  // unit is consumed and the next is read on its own.
  if (unit <= 0xDBFF && *i < count && text[*i] >= 0xDC00 && text[*i] <= 0xDFFF)
    return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[(*i)++] - 0xDC00);
  return kReplacement;
}

}  // namespace

int32_t nUtf8ToUtf16(const char* text, int32_t count, char16_t* destination, int32_t destinationLength) {
  if (!text) return 0;
  count = nMeasureText(text, count);
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  int32_t written = 0;
  for (int32_t i = 0; i < count;) {
    char32_t value = nDecodeOne(bytes, count, &i);
    int32_t units = value >= 0x10000 ? 2 : 1;
    if (destination) {
      // Stops before a surrogate pair that would not fit whole, so the output does not end in half
      // a character. No terminator is added.
      if (written + units > destinationLength) break;
      if (units == 2) {
        destination[written] = char16_t(0xD800 + ((value - 0x10000) >> 10));
        destination[written + 1] = char16_t(0xDC00 + ((value - 0x10000) & 0x3FF));
      } else {
        destination[written] = char16_t(value);
      }
    }
    written += units;
  }
  return written;
}

int32_t nUtf16ToUtf8(const char16_t* text, int32_t count, char* destination, int32_t destinationLength) {
  if (!text) return 0;
  count = nMeasureText(text, count);
  int32_t written = 0;
  for (int32_t i = 0; i < count;) {
    char32_t value = nReadUtf16(text, count, &i);
    uint8_t out[4];
    int32_t n;
    // The first byte carries the length mark and the top bits, the loop below adds six bits per
    // byte: U+20AC becomes E2 82 AC.
    if (value < 0x80) out[0] = uint8_t(value), n = 1;
    else if (value < 0x800) out[0] = uint8_t(0xC0 | (value >> 6)), n = 2;
    else if (value < 0x10000) out[0] = uint8_t(0xE0 | (value >> 12)), n = 3;
    else out[0] = uint8_t(0xF0 | (value >> 18)), n = 4;
    for (int32_t k = 1; k < n; ++k) out[k] = uint8_t(0x80 | ((value >> (6 * (n - 1 - k))) & 0x3F));
    if (destination) {
      if (written + n > destinationLength) break;
      for (int32_t k = 0; k < n; ++k) destination[written + k] = char(out[k]);
    }
    written += n;
  }
  return written;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  // Passing the size instead of -1 keeps zero characters inside the text. Both passes read the
  // same input, so the second fills the string exactly.
  int32_t n = nUtf8ToUtf16(text.data(), int32_t(text.size()), nullptr, 0);
  std::u16string result(size_t(n), u'\0');
  nUtf8ToUtf16(text.data(), int32_t(text.size()), result.data(), n);
  return result;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  int32_t n = nUtf16ToUtf8(text.data(), int32_t(text.size()), nullptr, 0);
  std::string result(size_t(n), '\0');
  nUtf16ToUtf8(text.data(), int32_t(text.size()), result.data(), n);
  return result;
}
