// Code page 1252 and the conversions between code pages, checked against
// python's codecs for every byte and character value and for a table of
// texts. Python has no character for the five unassigned bytes 0x81, 0x8D,
// 0x8F, 0x90 and 0x9D; this library gives them the character of the same
// number. A character without byte becomes '?'.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "common/text/Utf8.h"
#include "communication/common/text/CodePageConversions.h"
#include "tests/communication/common/PythonPeer.h"

namespace {

constexpr uint8_t kUnassigned[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

bool bUnassigned(uint32_t byte) {
  for (uint8_t b : kUnassigned)
    if (b == byte) return true;
  return false;
}

// Reading stops at the first word that is not a number, so unexpected output from Python shows up
// as a wrong count.
std::vector<long> Numbers(const std::string& text) {
  std::vector<long> numbers;
  std::istringstream in(text);
  for (long n; in >> n;) numbers.push_back(n);
  return numbers;
}

TEST(CodePages, EveryByteAgreesWithPython) {
  // Printing -1 for a byte without a character keeps one line per byte, so the index in the list
  // is the byte itself.
  const std::vector<long> python = Numbers(RunPython(
      "for b in range(256):\n"
      "  try: print(ord(bytes([b]).decode('cp1252')))\n"
      "  except UnicodeDecodeError: print(-1)\n"));
  // This has to stop the test, because the loop below indexes the list up to 255.
  ASSERT_EQ(python.size(), 256u) << "python3 with its codecs";
  uint8_t bytes[256];
  for (uint32_t b = 0; b < 256; ++b) bytes[b] = uint8_t(b);
  char16_t wide[256];
  Bytes1252ToWide(bytes, 256, wide);
  for (uint32_t b = 0; b < 256; ++b) {
    if (bUnassigned(b)) {
      EXPECT_EQ(python[b], -1) << b;
      EXPECT_EQ(wide[b], char16_t(b)) << b;
    } else {
      EXPECT_EQ(long(wide[b]), python[b]) << b;
    }
  }
  char16_t one = 0;
  // With an explicit length just that one character is written and counted, with no terminator.
  EXPECT_EQ(n1252ToWide("\x80", 1, &one, 1), 1);
  EXPECT_EQ(one, 0x20AC);
  EXPECT_EQ(n1252ToWide("AB", -1, nullptr, 0), 3) << "without a buffer: the length with the terminator";
}

TEST(CodePages, EveryCharacterAgreesWithPython) {
  // python's byte for each character of the first 0x3000 and the specials,
  // -1 where code page 1252 has none.
  const std::vector<long> python = Numbers(RunPython(
      "for c in range(0x3000):\n"
      "  try: print(chr(c).encode('cp1252')[0])\n"
      "  except UnicodeEncodeError: print(-1)\n"));
  ASSERT_EQ(python.size(), 0x3000u);
  // The range ends well below the surrogates, so each 16-bit unit is a character of its own.
  for (uint32_t c = 0; c < 0x3000; ++c) {
    // Python answers -1 for these five as characters too, while the library maps each to the byte
    // of the same number.
    const bool unassigned = c < 256 && bUnassigned(c);
    const long expected = unassigned ? long(c) : python[c];
    EXPECT_EQ(bIs1252Char(char16_t(c)), expected >= 0) << c;
    uint8_t byte = 0;
    const char16_t character = char16_t(c);
    // The result counts the characters that had no byte, here 0 or 1; such a character is still
    // written, as a question mark.
    EXPECT_EQ(nWideTo1252(&character, 1, &byte), expected >= 0 ? 0u : 1u) << c;
    EXPECT_EQ(long(byte), expected >= 0 ? expected : long('?')) << c;
  }
  EXPECT_TRUE(bIs1252Char(u'\u0152'));
  EXPECT_FALSE(bIs1252Char(u'\u0100'));
}

TEST(CodePages, TextsAgreeWithPython) {
  const char* const texts[] = {"Plain ASCII, long enough for the eight-at-once path.", "caf\xC3\xA9 cr\xC3\xA8me",
                               "\xE2\x82\xAC 12,50 \xE2\x80\x94 \xE2\x80\x9Cquoted\xE2\x80\x9D \xC5\x93uvre",
                               "\xC4\x80 and \xE4\xB8\xAD are missing", ""};
  for (const char* utf8 : texts) {
    std::string hex;
    // Passing the text as hex digits keeps quotes and non-ASCII bytes out of the Python source.
    for (const char* p = utf8; *p; ++p) {
      char two[3];
      // The cast matters where char is signed: 0xC3 would otherwise be widened to ffffffc3 and cut
      // to the wrong two digits.
      std::snprintf(two, sizeof two, "%02x", uint8_t(*p));
      hex += two;
    }
    // The replace mode writes a question mark for a missing character, the same substitute the
    // library uses.
    const std::vector<long> python = Numbers(RunPython(
        "t = bytes.fromhex('" + hex + "').decode('utf-8')\n"
        "print(' '.join(str(b) for b in t.encode('cp1252', errors='replace')))\n"));
    const std::u16string wide = Utf8ToUtf16(utf8);
    char* converted = pszWideToNew1252(wide.c_str(), -1);
    // The empty text must also give an allocated string, not null.
    ASSERT_NE(converted, nullptr);
    std::vector<long> ours;
    for (const char* p = converted; *p; ++p) ours.push_back(uint8_t(*p));
    EXPECT_EQ(ours, python) << utf8;
    // Each byte of code page 1252 becomes one UTF-16 unit, so the byte count is the size needed.
    std::u16string back(std::strlen(converted), u'\0');
    Bytes1252ToWide(reinterpret_cast<const uint8_t*>(converted), back.size(), back.data());
    // Texts with these two characters are left out, since their question marks cannot be turned
    // back.
    if (wide.find_first_of(u"\u0100\u4E2D") == std::u16string::npos) EXPECT_EQ(back, wide) << "round trip";
    std::free(converted);
  }
}

TEST(CodePages, BetweenCodePages) {
  char* out = nullptr;
  int32_t length = 0;
  // Each successful conversion allocates a new buffer that the caller frees. The length given back
  // for this call leaves the terminator out.
  ASSERT_TRUE(bConvertCodePage("caf\xE9", -1, 1252, &out, &length, 1252));
  EXPECT_EQ(std::string(out, size_t(length)), "caf\xE9") << "the same code page copies";
  std::free(out);
  ASSERT_TRUE(bConvertCodePage("caf\xC3\xA9", -1, 65001, &out, &length, 1252));
  EXPECT_EQ(std::string(out, size_t(length)), "caf\xE9");
  std::free(out);
  // One byte grows to three, so the output cannot be sized from the input length.
  ASSERT_TRUE(bConvertCodePage("\x80", 1, 1252, &out, &length, 65001));
  EXPECT_EQ(std::string(out, size_t(length)), "\xE2\x82\xAC");
  std::free(out);
  // Unlike the conversions above, a length of -1 here counts the terminator in the result: 2 + 1 =
  // 3.
  ASSERT_TRUE(bWideToNewAnsiN(u"ab", -1, &out, &length, 1252));
  EXPECT_EQ(length, 3) << "the whole text with its terminator";
  std::free(out);
  EXPECT_FALSE(bIsNt61OrLater());
}

}  // namespace
