// HMAC over the engine's digest against the published HMAC-MD5 test cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/foundation/HmacDigest.h"

namespace {

// Writes the high half of each byte first, so that 0x0b becomes "0b" and the 16 bytes of a digest
// become 32 characters in the order of the expected texts.
std::string Hex(const uint8_t* bytes, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < n; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

TEST(HmacDigest, MatchesThePublishedCases) {
  const struct {
    std::vector<uint8_t> key;
    std::string data;
    const char* digest;
  } cases[] = {
      {std::vector<uint8_t>(16, 0x0b), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
      {{'J', 'e', 'f', 'e'}, "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
      {std::vector<uint8_t>(80, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
       "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
  };
  CHmacDigest hmac;
  EXPECT_EQ(hmac.nDigestSize(), 16u);
  for (const auto& c : cases) {
    // The 80-byte key is longer than MD5's 64-byte block, so it takes HMAC's path of hashing the
    // key first; the keys of 16 and 4 bytes are padded instead.
    hmac.SetKey(c.key.data(), uint32_t(c.key.size()));
    for (int round = 0; round < 2; ++round) {  // Final starts over with the same key
      // Feeding the data in two halves makes the digest carry its state from one Update to the
      // next. "Hi There" goes in as 4 and 4 bytes; an odd length would leave the spare byte to the
      // second call.
      hmac.Update(reinterpret_cast<const uint8_t*>(c.data.data()), uint32_t(c.data.size() / 2));
      hmac.Update(reinterpret_cast<const uint8_t*>(c.data.data()) + c.data.size() / 2,
                  uint32_t(c.data.size() - c.data.size() / 2));
      uint8_t out[16];
      hmac.Final(out);
      EXPECT_EQ(Hex(out, 16), c.digest) << c.data << " round " << round;
    }
  }
  hmac.SetKey(cases[0].key.data(), 16);
  hmac.Update(reinterpret_cast<const uint8_t*>("junk"), 4);
  // No SetKey follows, so the digest of case 0 can come out again just when Reset drops "junk" and
  // keeps the key.
  hmac.Reset();
  hmac.Update(reinterpret_cast<const uint8_t*>("Hi There"), 8);
  uint8_t out[16];
  hmac.Final(out);
  EXPECT_EQ(Hex(out, 16), cases[0].digest) << "a reset forgets the data";
}

}  // namespace
