// The engine's block cipher against the published RC5-32/12/16 test
// vectors (the same code with the engine's 16 rounds), and its CBC chain
// with a short last block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/foundation/Rc5Cipher.h"

namespace {

// Takes two digits at a time. The test of text[i] comes first, so the loop stops at the terminator
// without reading past it, and a lone last digit is dropped. std::stoi throws if a pair does not
// start with a hexadecimal digit.
std::vector<uint8_t> Hex(const char* text) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; text[i] && text[i + 1]; i += 2) bytes.push_back(uint8_t(std::stoi(std::string(text + i, 2), nullptr, 16)));
  return bytes;
}

TEST(Rc5Cipher, MatchesThePublishedTwelveRoundVectors) {
  const struct {
    const char* key;
    const char* plain;
    const char* cipher;
  } cases[] = {
      {"00000000000000000000000000000000", "0000000000000000", "21A5DBEE154B8F6D"},
      {"915F4619BE41B2516355A50110A9CE91", "21A5DBEE154B8F6D", "F7C013AC5B2B8952"},
      {"783348E75AEB0F2FD7B169BB8DC16787", "F7C013AC5B2B8952", "2F42B3B70369FC92"},
      {"DC49DB1375A5584F6485B413B5F12BAF", "2F42B3B70369FC92", "65C178B284D197CC"},
      {"5269F149D41BA0152497574D7F153125", "65C178B284D197CC", "EB44E415DA319824"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The published vectors need 12 rounds, so the count is given here; the other tests take the
    // default of the constructor.
    CRC5Cipher cipher(12);
    const std::vector<uint8_t> key = Hex(c.key);
    cipher.SetKey(key.data(), uint32_t(key.size()));
    std::vector<uint8_t> block = Hex(c.plain);
    // Both calls work in place: the block first becomes the cipher text, and decrypting that same
    // block has to bring the plain text back.
    cipher.EncryptBlock(block.data());
    EXPECT_EQ(block, Hex(c.cipher));
    cipher.DecryptBlock(block.data());
    EXPECT_EQ(block, Hex(c.plain));
    // One block of CBC from the zero start is the block itself.
    std::vector<uint8_t> chained = Hex(c.plain);
    ASSERT_TRUE(cipher.Encrypt(chained.data(), 8));
    EXPECT_EQ(chained, Hex(c.cipher));
  }
}

TEST(Rc5Cipher, ChainsBlocksAndKeepsTheLength) {
  CRC5Cipher cipher;
  const std::vector<uint8_t> key = Hex("915F4619BE41B2516355A50110A9CE91");
  // Lengths on both sides of the 8-byte block: 0 has no block, 1 and 7 have a short one alone, 9
  // and 23 end in a short one after full blocks, and 8, 16 and 64 have none.
  for (uint32_t n : {0u, 1u, 7u, 8u, 9u, 16u, 23u, 64u}) {
    SCOPED_TRACE(n);
    std::vector<uint8_t> plain(n);
    // 37 is odd, so the products differ modulo 256 and the up to 64 bytes are all different: 1,
    // 38, 75 and so on. A block put back in the wrong place would show.
    for (uint32_t i = 0; i < n; ++i) plain[i] = uint8_t(i * 37 + 1);
    std::vector<uint8_t> bytes = plain;
    // The key goes in with this call alone. Decrypt below and the chained call after the loop
    // depend on the cipher keeping it.
    ASSERT_TRUE(cipher.Encrypt(bytes.data(), n, key.data()));
    // With n = 0 both vectors are empty and therefore equal, so the difference is asked for from
    // one byte on.
    if (n) {
      EXPECT_NE(bytes, plain);
    }
    ASSERT_TRUE(cipher.Decrypt(bytes.data(), n));
    EXPECT_EQ(bytes, plain);
  }
  // Equal blocks encipher differently once chained.
  std::vector<uint8_t> twice(16, 0x41);
  cipher.Encrypt(twice.data(), 16);
  EXPECT_NE(std::memcmp(twice.data(), twice.data() + 8, 8), 0);
}

TEST(Rc5Cipher, RefusesWithoutAKeyAndDerivesKeysFromTexts) {
  CRC5Cipher none;
  uint8_t bytes[8] = {};
  EXPECT_FALSE(none.Encrypt(bytes, 8));
  EXPECT_FALSE(none.Decrypt(bytes, 8));

  // The first two texts differ in case alone and the last two leave ASCII, so a derivation that
  // folded case or dropped high bytes could give two of them one key.
  const std::u16string texts[] = {u"secret", u"Secret", u"\u00e9t\u00e9", u"\u4e2d\u6587"};
  std::vector<std::vector<uint8_t>> results;
  for (const std::u16string& text : texts) {
    CRC5Cipher cipher;
    cipher.SetKeyFromText(text);
    std::vector<uint8_t> block(8, 0);
    ASSERT_TRUE(cipher.Encrypt(block.data(), 8));
    results.push_back(block);
    // A second object decrypts, which shows that the key comes from the text and not from anything
    // the first object holds.
    CRC5Cipher again;
    again.SetKeyFromText(text);
    ASSERT_TRUE(again.Decrypt(block.data(), 8));
    EXPECT_EQ(block, std::vector<uint8_t>(8, 0)) << "the same text gives the same key";
  }
  // Starting j at i + 1 compares each pair once, six pairs for four texts. The plain block is the
  // same each time, so equal results would point to equal keys.
  for (size_t i = 0; i < results.size(); ++i)
    for (size_t j = i + 1; j < results.size(); ++j) EXPECT_NE(results[i], results[j]) << i << " " << j;
}

}  // namespace
