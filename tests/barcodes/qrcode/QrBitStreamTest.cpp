// Bit streams written by hand: each mode, ECI and FNC1, the count widths of
// the three version bands, the code-page guess, and streams damaged by one
// field or one byte short.
#include <gtest/gtest.h>

#include "barcodes/qrcode/QrBitStream.h"
#include "barcodes/qrcode/QrVersionTable.h"
#include "common/text/Utf8.h"

namespace {

// Packs bit fields into bytes, most significant bit first, so that a table row can spell out a QR
// segment as mode, count and data. Put and Bytes return the writer for chaining, and Data ends the
// chain with a copy of the bytes. Cases() builds the streams this way, and the Segments test feeds
// them to DecodeBitStream and checks return code, text, level and raw bytes together. The
// remaining tests call nGuessCodePage and nEciCodePage directly.
class CBitWriter {
 public:
  // Appends the low `bits` bits of value wherever the stream stands; higher bits are dropped.
  // Put(1, 4) then Put(4, 10) gives 0001 0000 0001 00, which is 0x10 0x10 with two zero bits of
  // filling.
  CBitWriter& Put(uint32_t value, int32_t bits) {
    for (int32_t i = bits - 1; i >= 0; --i) {
      // A zero byte must be there before back() is used, and it leaves the unwritten bits of the
      // last byte clear.
      if (m_bits % 8 == 0) m_bytes.push_back(0);
      if ((value >> i) & 1) m_bytes.back() |= uint8_t(0x80 >> (m_bits % 8));
      ++m_bits;
    }
    return *this;
  }
  CBitWriter& Bytes(std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) Put(b, 8);
    return *this;
  }
  std::vector<uint8_t> Data() const { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
  int32_t m_bits = 0;
};

struct StreamCase {
  const char* name;
  int32_t version;
  std::vector<uint8_t> data;
  int32_t expected;
  const char* text;  // UTF-8
};

// The 11-bit value of an alphanumeric pair.
uint32_t Pair(int32_t a, int32_t b) { return uint32_t(a * 45 + b); }

std::vector<StreamCase> Cases() {
  // Indices in the alphanumeric table; Pair(A, B) is 10 x 45 + 11 = 461.
  const int32_t A = 10, B = 11, C = 12, percent = 38;
  // The width of a count follows mode and version: 10, 12 and 14 bits for numeric. Under FNC1 a
  // doubled percent sign means one and a single one means 0x1D, even across pairs: A% %B %C is
  // read as A, %, B, 0x1D, C. A Kanji field is the Shift-JIS code less 0x8140, then high byte
  // times 0xC0 plus low byte: 0x93FA gives 0x12BA, then 0x0E3A.
  return {
      {"numeric with a leading zero", 1, CBitWriter().Put(1, 4).Put(4, 10).Put(12, 10).Put(3, 4).Data(), kQrOk, "0123"},
      {"numeric pair", 1, CBitWriter().Put(1, 4).Put(2, 10).Put(99, 7).Data(), kQrOk, "99"},
      {"numeric group above 999", 1, CBitWriter().Put(1, 4).Put(3, 10).Put(1000, 10).Data(), kQrFormatError, ""},
      {"numeric pair above 99", 1, CBitWriter().Put(1, 4).Put(2, 10).Put(100, 7).Data(), kQrFormatError, ""},
      {"numeric digit above 9", 1, CBitWriter().Put(1, 4).Put(1, 10).Put(10, 4).Data(), kQrFormatError, ""},
      {"numeric count of version 10", 10, CBitWriter().Put(1, 4).Put(3, 12).Put(456, 10).Data(), kQrOk, "456"},
      {"numeric count of version 27", 27, CBitWriter().Put(1, 4).Put(3, 14).Put(456, 10).Data(), kQrOk, "456"},
      {"alphanumeric", 1, CBitWriter().Put(2, 4).Put(3, 9).Put(Pair(A, B), 11).Put(44, 6).Data(), kQrOk, "AB:"},
      {"alphanumeric index beyond the table", 1, CBitWriter().Put(2, 4).Put(1, 9).Put(63, 6).Data(), kQrOk, " "},
      {"FNC1 percent signs", 1,
       CBitWriter().Put(5, 4).Put(2, 4).Put(6, 9).Put(Pair(A, percent), 11).Put(Pair(percent, B), 11)
           .Put(Pair(percent, C), 11).Data(),
       kQrOk, "A%B\x1D" "C"},
      {"percent signs without FNC1", 1, CBitWriter().Put(2, 4).Put(2, 9).Put(Pair(percent, percent), 11).Data(), kQrOk,
       "%%"},
      {"byte as 1252", 1, CBitWriter().Put(4, 4).Put(3, 8).Bytes({0xE9, 0x74, 0xE9}).Data(), kQrOk,
       "\xC3\xA9t\xC3\xA9"},
      {"byte with a byte-order mark", 1, CBitWriter().Put(4, 4).Put(4, 8).Bytes({0xEF, 0xBB, 0xBF, 0x41}).Data(),
       kQrOk, "\xEF\xBB\xBF" "A"},
      {"byte count of version 10", 10, CBitWriter().Put(4, 4).Put(2, 16).Bytes({'O', 'K'}).Data(), kQrOk, "OK"},
      {"byte one byte short", 1, CBitWriter().Put(4, 4).Put(3, 8).Bytes({'a', 'b'}).Data(), kQrFormatError, ""},
      {"ECI 3 then byte", 1, CBitWriter().Put(7, 4).Put(3, 8).Put(4, 4).Put(1, 8).Bytes({0xE4}).Data(), kQrOk,
       "\xC3\xA4"},
      {"ECI 7 (Cyrillic) then byte", 1, CBitWriter().Put(7, 4).Put(7, 8).Put(4, 4).Put(1, 8).Bytes({0xB0}).Data(),
       kQrOk, "\xD0\x90"},
      {"ECI in two bytes", 1, CBitWriter().Put(7, 4).Put(0x80, 8).Put(4, 8).Put(4, 4).Put(1, 8).Bytes({0xB3}).Data(),
       kQrOk, "\xC5\x82"},
      {"ECI 26 refused", 1, CBitWriter().Put(7, 4).Put(26, 8).Put(4, 4).Put(1, 8).Bytes({'a'}).Data(), kQrFormatError,
       ""},
      {"ECI of four bytes refused", 1, CBitWriter().Put(7, 4).Put(0xE0, 8).Bytes({0, 0, 0}).Data(), kQrFormatError,
       ""},
      {"ECI one byte short", 1, CBitWriter().Put(7, 4).Put(0xC0, 8).Bytes({0}).Data(), kQrFormatError, ""},
      {"Kanji", 1, CBitWriter().Put(8, 4).Put(2, 8).Put(0x0E3A, 13).Put(0x0FFB, 13).Data(), kQrOk,
       "\xE6\x97\xA5\xE6\x9C\xAC"},
      {"Kanji one field short", 1, CBitWriter().Put(8, 4).Put(2, 8).Put(0x0E3A, 13).Data(), kQrFormatError, ""},
      {"structured append skipped", 1, CBitWriter().Put(3, 4).Put(0x1234, 16).Put(1, 4).Put(1, 10).Put(7, 4).Data(),
       kQrOk, "7"},
      {"structured append one byte short", 1, CBitWriter().Put(3, 4).Put(0x12, 8).Data(), kQrFormatError, ""},
      {"unknown mode", 1, CBitWriter().Put(6, 4).Put(0, 4).Data(), kQrFormatError, ""},
      {"count one field short", 1, CBitWriter().Put(1, 4).Put(0, 4).Data(), kQrFormatError, ""},
      {"segments then the terminator", 1,
       CBitWriter().Put(1, 4).Put(1, 10).Put(5, 4).Put(2, 4).Put(1, 9).Put(A, 6).Put(0, 4).Put(0xFF, 6).Data(), kQrOk,
       "5A"},
      {"empty", 1, {}, kQrOk, ""},
  };
}

TEST(QrBitStream, Segments) {
  for (const StreamCase& c : Cases()) {
    QrResult result;
    // Leftover text shows that a failed stream clears the result instead of leaving it as it was;
    // level must then be -1 and raw empty.
    result.text = u"stale";
    EXPECT_EQ(DecodeBitStream(c.data, c.version, kQrLevelQ, &result), c.expected) << c.name;
    EXPECT_EQ(Utf16ToUtf8(result.text), c.text) << c.name;
    EXPECT_EQ(result.level, c.expected == kQrOk ? int32_t(kQrLevelQ) : -1) << c.name;
    EXPECT_EQ(result.raw, c.expected == kQrOk ? c.data : std::vector<uint8_t>()) << c.name;
  }
}

TEST(QrBitStream, CodePageGuess) {
  struct Case {
    std::vector<uint8_t> bytes;
    uint32_t defaultCodePage, expected;
  };
  // In UTF-8 0xE9 asks for two continuation bytes and 0x74 is none, so E9 74 E9 stays with the
  // default, while C3 A9 is a whole character. The default also settles plain ASCII, which fits
  // several encodings.
  const Case cases[] = {
      {{}, 1252, 1252},
      {{}, 932, 932},
      {{'a', 'b', 'c'}, 1252, 1252},
      {{'a', 'b', 'c'}, 932, 932},                     // Shift-JIS remains possible
      {{0xEF, 0xBB, 0xBF, 0x41}, 1252, 65001},
      {{0xEF, 0xBB, 0xBF}, 1252, 65001},               // one byte short of the mark: UTF-8 by the scan
      {{0xE9, 0x74, 0xE9}, 1252, 1252},
      {{0xC3, 0xA9, 't', 0xC3, 0xA9}, 1252, 65001},
      {{0x93, 0xFA, 0x96, 0x7B, 0x8C, 0xEA}, 1252, 932},  // three double-byte characters
      {{0xB1, 0xB2, 'a'}, 1252, 932},                  // katakana in a short text
      {{0xC3, 0xA9, 0x80}, 1252, 1252},                // no UTF-8, no ISO-8859-1: the default
  };
  // The empty rows may pass a null pointer with length 0.
  for (const Case& c : cases)
    EXPECT_EQ(nGuessCodePage(c.bytes.data(), c.bytes.size(), c.defaultCodePage), c.expected)
        << c.bytes.size() << " bytes";
}

TEST(QrBitStream, EciTable) {
  // 0 stands for no code page, as for ECI 26, which DecodeBitStream refuses above. The rows from
  // ECI 4 to 18 that have a page follow 28588 + ECI: 4 gives 28592, 15 gives 28603.
  const std::pair<uint32_t, uint32_t> rows[] = {{0, 437},    {1, 1252},   {2, 437},  {3, 1252}, {4, 28592},
                                                {13, 28601}, {14, 0},     {15, 28603}, {18, 28606}, {19, 0},
                                                {20, 932},   {21, 0},     {26, 0},   {899, 0}};
  for (const auto& [eci, codePage] : rows) EXPECT_EQ(nEciCodePage(eci), codePage) << eci;
}

}  // namespace
