/*
 * Checks the Base64 encoder against fixed texts and, for 0 to 7 bytes, that decoding gives the
 * input back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/objectmodel/text/Base64Alphabet.h"

namespace {

TEST(Base64Alphabet, EncodesWithoutFillAndBreaksLines) {
  const uint8_t four[] = {'a', 'b', 'c', 'd'};
  char text[16];
  // Three bytes give four characters, CR LF follows, and the leftover byte gives two without '=':
  // 4 + 2 + 2 = 8.
  EXPECT_EQ(nEncodeBase64(StandardBase64Alphabet(), four, 4, 1, text), 8u);
  EXPECT_STREQ(text, "YWJj\r\nZA");
  EXPECT_EQ(nEncodeBase64(StandardBase64Alphabet(), four, 4, 1, nullptr), 8u);
  EXPECT_EQ(nEncodeBase64(StandardBase64Alphabet(), four, 2, 0, text), 3u);
  EXPECT_STREQ(text, "YWI");
}

TEST(Base64Alphabet, WhatIsEncodedDecodesBack) {
  for (size_t count : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u}) {
    std::vector<uint8_t> bytes;
    // The cast wraps: i = 2 gives 274, stored as 18.
    for (size_t i = 0; i < count; ++i) bytes.push_back(uint8_t(i * 37 + 200));
    char text[32];
    nEncodeBase64(StandardBase64Alphabet(), bytes.data(), count, 1, text);
    uint8_t back[16];
    ASSERT_EQ(nDecodeBase64(StandardBase64Alphabet(), text, back), count) << text;
    EXPECT_EQ(std::vector<uint8_t>(back, back + count), bytes);
  }
  EXPECT_EQ(StandardBase64Alphabet().Value('#'), 63);  // outside the alphabet
}

}  // namespace
