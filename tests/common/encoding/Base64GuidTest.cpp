/*
 * Checks Base64 in both directions and the 32-digit text form of a GUID against fixed vectors.
 * Encode and Decode wrap the buffer-based calls and also test the closing zero on each call, so
 * the tests can compare plain strings.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/encoding/Base64.h"
#include "common/encoding/Guid.h"

namespace {

std::string Encode(const std::string& bytes) {
  char* text = nullptr;
  uint32_t length = 0;
  // The call allocates the text, even for empty input, and the caller frees it with free. The
  // length leaves out the closing zero.
  EXPECT_TRUE(bBase64Encode(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), &text, &length));
  std::string result(text, length);
  EXPECT_EQ(text[length], 0);
  free(text);
  return result;
}

std::string Decode(const std::string& text) {
  // Four symbols give at most three bytes, and one more holds the closing zero. The 0xEE filling
  // shows that the zero was really written.
  std::vector<uint8_t> out(text.size() * 3 / 4 + 1, 0xEE);
  uint32_t n = nBase64Decode(text.data(), uint32_t(text.size()), out.data());
  EXPECT_LT(n, out.size());
  EXPECT_EQ(out[n], 0);
  return std::string(reinterpret_cast<char*>(out.data()), n);
}

// RFC 4648, section 10.
TEST(Base64, Rfc4648Vectors) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Encode(plain), encoded);
    EXPECT_EQ(Decode(encoded), plain);
  }
  EXPECT_EQ(Encode("abc"), "YWJj");
  // The bits 111111 11(0000) are 63 and 48, hence '/' and 'w', with two signs of padding.
  EXPECT_EQ(Encode("\xFF"), "/w==");
}

TEST(Base64, LineBreaksAndBlanksAreIgnored) {
  std::string bytes;
  // The 200 bytes become 67 groups, 268 symbols, so the wrapped text has four lines.
  for (int i = 0; i < 200; ++i) bytes += char(i * 7);
  std::string flat = Encode(bytes), wrapped;
  for (size_t i = 0; i < flat.size(); i += 76) wrapped += flat.substr(i, 76) + "\r\n";
  EXPECT_EQ(Decode(wrapped), bytes);
  EXPECT_EQ(Decode(" Zm9v\nYmFy \t"), "foobar");
  // The given length bounds the text.
  std::vector<uint8_t> out(8);
  EXPECT_EQ(nBase64Decode("Zm9vYmFy", 4, out.data()), 3u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out.data())), "foo");
}

TEST(Base64, SymbolValues) {
  EXPECT_EQ(nBase64Value('A'), 0u);
  EXPECT_EQ(nBase64Value('z'), 51u);
  EXPECT_EQ(nBase64Value('0'), 52u);
  EXPECT_EQ(nBase64Value('+'), 62u);
  EXPECT_EQ(nBase64Value('/'), 63u);
  // A character outside the alphabet comes back as its own code.
  EXPECT_EQ(nBase64Value('*'), uint32_t('*'));
}

TEST(GuidText, RoundTripAndValidation) {
  const KGuid guid = {0x01234567, 0x89AB, 0xCDEF, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0xAA, 0xFF}};
  char16_t text[33];
  GuidToText(guid, text);
  EXPECT_EQ(std::u16string(text), u"0123456789ABCDEF001122334455AAFF");
  KGuid back{};
  ASSERT_TRUE(TextToGuid(&back, u"0123456789abcdef001122334455aaff"));
  EXPECT_EQ(back.data1, guid.data1);
  EXPECT_EQ(back.data2, guid.data2);
  EXPECT_EQ(back.data3, guid.data3);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(back.data4[i], guid.data4[i]);
  // Only the first 32 characters have to be digits; what follows is ignored.
  EXPECT_TRUE(bIsGuidText(u"0123456789ABCDEF001122334455AAFF and more"));
  EXPECT_FALSE(bIsGuidText(u"0123456789ABCDEF001122334455AAF"));
  EXPECT_FALSE(bIsGuidText(u"01234567-9ABCDEF001122334455AAFF"));
  EXPECT_FALSE(bIsGuidText(nullptr));
  EXPECT_FALSE(TextToGuid(&back, u"xyz"));
}

}  // namespace
