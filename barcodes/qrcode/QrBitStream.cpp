/*
 * Reads the data codewords as a row of segments and appends the text of each to one string.
 * DecodeSegments reads a 4-bit mode, then for text modes a character count whose width depends on
 * the version, and hands the stream to that mode's decoder. ECI and FNC1 headers carry no text but
 * change how later segments are read. Byte segments without an ECI have their code page guessed
 * from the bytes. An error in any segment fails the whole decode.
 */
#include "barcodes/qrcode/QrBitStream.h"

#include <new>
#include <string>

#include "common/strings/StringCodePages.h"

namespace {

constexpr uint32_t kCodePageShiftJis = 932;
constexpr char16_t kGroupSeparator = 0x1D;
constexpr char16_t kAlphanumeric[] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

enum Mode : uint32_t {
  kModeTerminator = 0,
  kModeNumeric = 1,
  kModeAlphanumeric = 2,
  kModeStructuredAppend = 3,
  kModeByte = 4,
  kModeFnc1First = 5,
  kModeEci = 7,
  kModeKanji = 8,
  kModeFnc1Second = 9,
};

// Holds a reference, so the bytes must outlive the source. m_bit stays in 0-7, counted from the
// top bit of byte m_byte.
class CBitSource {
 public:
  explicit CBitSource(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
  size_t nAvailable() const noexcept { return (m_bytes.size() - m_byte) * 8 - m_bit; }
  // n bits (1-32), most significant first; false when fewer remain.
  bool bRead(int32_t n, uint32_t* value) noexcept {
    // Checked before any bit is taken, so a failed read leaves the position and *value as they
    // were.
    if (n < 1 || n > 32 || size_t(n) > nAvailable()) return false;
    uint32_t result = 0;
    for (int32_t i = 0; i < n; ++i) {
      result = (result << 1) | ((m_bytes[m_byte] >> (7 - m_bit)) & 1u);
      if (++m_bit == 8) {
        m_bit = 0;
        ++m_byte;
      }
    }
    *value = result;
    return true;
  }

 private:
  const std::vector<uint8_t>& m_bytes;
  size_t m_byte = 0;
  int32_t m_bit = 0;
};

int32_t CountBits(uint32_t mode, int32_t version) noexcept {
  // Counts widen at versions 10 and 27: an alphanumeric count has 9, 11 or 13 bits. A mode without
  // a count gives 0, which bRead refuses.
  const int32_t band = version <= 9 ? 0 : version <= 26 ? 1 : 2;
  switch (mode) {
    case kModeNumeric: return 10 + 2 * band;
    case kModeAlphanumeric: return 9 + 2 * band;
    case kModeByte: return band == 0 ? 8 : 16;
    case kModeKanji: return 8 + 2 * band;
    default: return 0;
  }
}

bool DecodeNumeric(CBitSource* bits, uint32_t count, std::u16string* text) {
  // Writes exactly n digits, so 7 in a group of three becomes 007. The limit matters because 10
  // bits reach 1023, which is no three-digit number.
  auto digits = [&](int32_t width, uint32_t limit, int32_t n) {
    uint32_t value;
    if (!bits->bRead(width, &value) || value > limit) return false;
    std::u16string group;
    for (int32_t i = 0; i < n; ++i, value /= 10) group.insert(group.begin(), char16_t(u'0' + value % 10));
    *text += group;
    return true;
  };
  // Eight digits take 10 + 10 + 7 bits.
  for (; count >= 3; count -= 3)
    if (!digits(10, 999, 3)) return false;
  if (count == 2) return digits(7, 99, 2);
  if (count == 1) return digits(4, 9, 1);
  return true;
}

// Eleven bits reach 2047, and 2047 / 45 = 45 is one past the table; such an index reads as a
// space.
char16_t AlphanumericCharacter(uint32_t index) noexcept { return index < 45 ? kAlphanumeric[index] : u' '; }

bool DecodeAlphanumeric(CBitSource* bits, uint32_t count, bool fnc1, std::u16string* text) {
  std::u16string segment;
  uint32_t value;
  for (; count >= 2; count -= 2) {
    if (!bits->bRead(11, &value)) return false;
    // Two characters share 11 bits as first × 45 + second: 462 is 10 × 45 + 12, or AC.
    segment += AlphanumericCharacter(value / 45);
    segment += AlphanumericCharacter(value % 45);
  }
  if (count == 1) {
    if (!bits->bRead(6, &value)) return false;
    segment += AlphanumericCharacter(value);
  }
  // Under FNC1 a lone % stands for the group separator and %% for a percent sign. This runs on the
  // finished segment because the two signs of a %% may come from different 11-bit pairs.
  if (fnc1) {
    std::u16string unescaped;
    for (size_t i = 0; i < segment.size(); ++i) {
      if (segment[i] != u'%') {
        unescaped += segment[i];
      } else if (i + 1 < segment.size() && segment[i + 1] == u'%') {
        unescaped += u'%';
        ++i;
      } else {
        unescaped += kGroupSeparator;
      }
    }
    segment = std::move(unescaped);
  }
  *text += segment;
  return true;
}

bool AppendConverted(uint32_t codePage, const std::string& bytes, std::u16string* text) {
  if (bytes.empty()) return true;
  std::u16string converted;
  if (!bWideFromCodePage(codePage, bytes.data(), uint32_t(bytes.size()), &converted)) return false;
  *text += converted;
  return true;
}

bool DecodeByte(CBitSource* bits, uint32_t count, uint32_t eciCodePage, std::u16string* text) {
  // Tested up front, so the reads below cannot fail and their results need no check.
  if (size_t(count) * 8 > bits->nAvailable()) return false;
  std::string bytes;
  uint32_t value;
  for (uint32_t i = 0; i < count; ++i) {
    bits->bRead(8, &value);
    bytes += char(value);
  }
  // An ECI seen earlier overrides the guess.
  const uint32_t codePage =
      eciCodePage ? eciCodePage
                  : nGuessCodePage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nTextServiceCodePage());
  return AppendConverted(codePage, bytes, text);
}

bool DecodeKanji(CBitSource* bits, uint32_t count, std::u16string* text) {
  std::string bytes;
  uint32_t value;
  for (uint32_t i = 0; i < count; ++i) {
    if (!bits->bRead(13, &value)) return false;
    // Undoes the packing of a Shift-JIS pair into 13 bits: 0x0D9F is 18 × 0xC0 + 0x1F, giving
    // 0x121F, and adding 0x8140 makes 0x935F.
    uint32_t code = (value / 0xC0) * 256 + value % 0xC0;
    // The larger offset skips lead bytes 0xA0-0xDF, which do not start a pair: 0x1F00 becomes
    // 0xE040.
    code += code < 0x1F00 ? 0x8140 : 0xC140;
    bytes += char(code >> 8);
    bytes += char(code & 0xFF);
  }
  return AppendConverted(kCodePageShiftJis, bytes, text);
}

// The leading bits of the first byte tell the length: 0 for one byte, 10 for two, 110 for three.
// The bytes 0x81 0x02 give 258; a first byte starting with 111 is refused.
bool ReadEci(CBitSource* bits, uint32_t* eci) noexcept {
  uint32_t first, rest;
  if (!bits->bRead(8, &first)) return false;
  if ((first & 0x80) == 0) {
    *eci = first & 0x7F;
    return true;
  }
  if ((first & 0xC0) == 0x80) {
    if (!bits->bRead(8, &rest)) return false;
    *eci = ((first & 0x3F) << 8) | rest;
    return true;
  }
  if ((first & 0xE0) == 0xC0) {
    if (!bits->bRead(16, &rest)) return false;
    *eci = ((first & 0x1F) << 16) | rest;
    return true;
  }
  return false;
}

bool DecodeSegments(CBitSource* bits, int32_t version, std::u16string* text) {
  bool fnc1 = false;
  uint32_t eciCodePage = 0;
  for (;;) {
    // Fewer than 4 bits left count as a terminator, since a full symbol may end without one.
    uint32_t mode = kModeTerminator;
    if (bits->nAvailable() >= 4 && !bits->bRead(4, &mode)) return false;
    uint32_t value;
    switch (mode) {
      case kModeTerminator:
        return true;
      case kModeFnc1First:
      case kModeFnc1Second:
        // Stays on for the rest of the symbol, but only alphanumeric segments look at it.
        fnc1 = true;
        continue;
      case kModeStructuredAppend:
        // Position, total and parity of a linked set are read past; the text returned is this
        // symbol's alone.
        if (!bits->bRead(16, &value)) return false;
        continue;
      case kModeEci:
        if (!ReadEci(bits, &value)) return false;
        // Applies to the byte segments that follow until another ECI replaces it.
        eciCodePage = nEciCodePage(value);
        if (eciCodePage == 0) return false;
        continue;
      case kModeNumeric:
      case kModeAlphanumeric:
      case kModeByte:
      case kModeKanji:
        break;
      default:
        return false;
    }
    uint32_t count;
    if (!bits->bRead(CountBits(mode, version), &count)) return false;
    const bool decoded = mode == kModeNumeric        ? DecodeNumeric(bits, count, text)
                         : mode == kModeAlphanumeric ? DecodeAlphanumeric(bits, count, fnc1, text)
                         : mode == kModeByte         ? DecodeByte(bits, count, eciCodePage, text)
                                                     : DecodeKanji(bits, count, text);
    if (!decoded) return false;
  }
}

}  // namespace

uint32_t nEciCodePage(uint32_t eci) noexcept {
  // Indexed by the ECI value itself, so 3 gives 1252 and 20 gives 932. The zeros at 14 and 19
  // count as unsupported, like values past the end.
  static constexpr uint32_t kPages[] = {437,   1252,  437,   1252,  28592, 28593, 28594, 28595, 28596, 28597, 28598,
                                        28599, 28600, 28601, 0,     28603, 28604, 28605, 28606, 0,     932};
  return eci < sizeof kPages / sizeof kPages[0] ? kPages[eci] : 0;
}

uint32_t nGuessCodePage(const uint8_t* b, size_t n, uint32_t defaultCodePage) noexcept {
  if (n == 0) return defaultCodePage == kCodePageShiftJis ? kCodePageShiftJis : kCodePage1252;
  if (n >= 4 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return kCodePageUtf8;
  // Three candidates start as possible and are struck out byte by byte; the loop stops early once
  // none is left.
  bool latin1 = true, shiftJis = true, utf8 = true;
  int32_t utf8Pending = 0, sjisPending = 0, katakana = 0, doubleBytes = 0;
  bool utf8Start = false, latin1Pair = false;
  for (size_t i = 0; i < n && (latin1 || shiftJis || utf8); ++i) {
    const uint8_t v = b[i];
    const bool continuation = (v & 0xC0) == 0x80;
    if (utf8) {
      if (utf8Pending > 0) {
        if (continuation) --utf8Pending;
        else utf8 = false;
      } else if (continuation || v >= 0xFE) {
        utf8 = false;  // a continuation without its start, or no UTF-8 byte at all
      } else if (v >= 0xC0) {
        utf8Start = true;
        // The one bits after the top one count the continuation bytes: 0xE3 is 1110 0011, so two
        // must follow.
        for (uint8_t bit = 0x40; v & bit; bit >>= 1) ++utf8Pending;
      }
    }
    // 0xC2 or 0xC3 with such a follower is how UTF-8 writes U+00A0 to U+00FF; é is 0xC3 0xA9. One
    // such pair rules out the answer 1252 below.
    if (i + 1 < n && ((v == 0xC2 && b[i + 1] >= 0xA0 && b[i + 1] <= 0xBF) || (v == 0xC3 && b[i + 1] >= 0x80 && b[i + 1] <= 0xBF)))
      latin1Pair = true;
    if (v >= 0x7F && v <= 0x9F) latin1 = false;
    if (shiftJis) {
      if (sjisPending > 0) {
        if (v < 0x40 || v > 0xFC) shiftJis = false;
        else {
          --sjisPending;
          ++doubleBytes;
        }
      } else if (v == 0x80 || v == 0xA0 || v >= 0xF0) {
        shiftJis = false;
      } else if (v >= 0xA1 && v <= 0xDF) {
        ++katakana;
      } else if ((v >= 0x81 && v <= 0x9F) || (v >= 0xE0 && v <= 0xEF)) {
        ++sjisPending;
      }
    }
  }
  // A character cut off by the end of the data disproves its encoding.
  if (sjisPending > 0) shiftJis = false;
  if (utf8Pending > 0) utf8 = false;
  if (shiftJis && defaultCodePage == kCodePageShiftJis) return kCodePageShiftJis;
  // Plain ASCII is valid UTF-8 too, so a multi-byte start must have been seen.
  if (utf8 && utf8Start) return kCodePageUtf8;
  // Takes at least three double-byte characters, or more than one half-width katakana per 20
  // bytes: two in 30 bytes suffice (30 < 40), one does not.
  if (shiftJis && (doubleBytes > 2 || n < size_t(20) * size_t(katakana))) return kCodePageShiftJis;
  if (latin1 && !latin1Pair) return kCodePage1252;
  return defaultCodePage;
}

int32_t DecodeBitStream(const std::vector<uint8_t>& data, int32_t version, int32_t level, QrResult* result) noexcept {
  result->text.clear();
  result->raw.clear();
  result->level = -1;
  try {
    CBitSource bits(data);
    // Gathered apart from the result, so a segment that fails midway leaves no partial text there.
    std::u16string text;
    if (!DecodeSegments(&bits, version, &text)) return kQrFormatError;
    result->text = std::move(text);
    result->raw = data;
    result->level = level;
    return kQrOk;
  } catch (const std::bad_alloc&) {
    return kQrFormatError;
  }
}
