#include "platform/HostText.h"

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Writes the UTF-8 bytes of c from at; answers the byte after them.
char* WriteUtf8(char* at, char32_t c) {
  if (c < 0x80) {
    *at++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *at++ = static_cast<char>(0xC0 | (c >> 6));
    *at++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *at++ = static_cast<char>(0xE0 | (c >> 12));
    *at++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *at++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *at++ = static_cast<char>(0xF0 | (c >> 18));
    *at++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *at++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *at++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return at;
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 | (c >> 10));
    out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
  }
}

// Decodes one UTF-8 sequence at `pos`, advancing it; malformed input yields
// the replacement character and skips one byte.
char32_t DecodeUtf8(std::string_view text, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos);
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || pos + length > text.size()) {
    ++pos;
    return kReplacement;
  }
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    c = (c << 6) | (next & 0x3F);
  }
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  pos += length;
  if (c < kMinimum[length] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return kReplacement;
  return c;
}

}  // namespace

std::string ToHostText(std::u16string_view text) {
  // At most three bytes per unit (a surrogate pair gives four for two): the
  // buffer is sized once and cut to what was written.
  std::string out(text.size() * 3, '\0');
  char* at = out.data();
  const char16_t* unit = text.data();
  const char16_t* const end = unit + text.size();
  while (unit < end) {
    // Runs of ASCII go byte for byte.
    while (unit < end && *unit < 0x80) *at++ = static_cast<char>(*unit++);
    if (unit == end) break;
    char32_t c = *unit++;
    if (c >= 0xD800 && c < 0xDC00 && unit < end && *unit >= 0xDC00 && *unit < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (*unit++ - 0xDC00);
    } else if (c >= 0xD800 && c < 0xE000) {
      c = kReplacement;
    }
    at = WriteUtf8(at, c);
  }
  out.resize(static_cast<size_t>(at - out.data()));
  return out;
}

std::u16string FromHostText(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) AppendUtf16(out, DecodeUtf8(text, pos));
  return out;
}

}  // namespace platform
