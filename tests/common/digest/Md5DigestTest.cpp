/*
 * Checks the MD5 digest against published and independently computed values, at the block
 * boundaries and with input split into single bytes. The tests reuse one object for many messages,
 * which works because Final also resets it. The object is reference counted and is given up with
 * Release, not delete.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/digest/Md5Digest.h"

namespace {

std::string Hex(const uint8_t* digest) {
  std::string out;
  // Two hex digits and the terminator that snprintf writes.
  char two[3];
  for (int i = 0; i < 16; ++i) {
    snprintf(two, sizeof two, "%02x", digest[i]);
    out += two;
  }
  return out;
}

// Expects an object without pending data, since earlier Update calls would count towards this
// digest.
std::string Md5(CMd5Digest& md5, const std::string& text) {
  md5.Update(text.data(), uint32_t(text.size()));
  uint8_t digest[16];
  md5.Final(digest);
  return Hex(digest);
}

// RFC 1321, appendix A.5.
TEST(Md5Digest, Rfc1321Vectors) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  auto* md5 = new CMd5Digest;
  for (const auto& [text, digest] : vectors) EXPECT_EQ(Md5(*md5, text), digest);
  md5->Release();
}

// Padding adds one byte and an eight-byte length: 55 bytes just fill a 64-byte block, 56 spill
// into a second one, and 64 leave the padding a block of its own.
TEST(Md5Digest, PaddingBoundariesAndSplitUpdates) {
  // Digests of 55, 56 and 64 bytes 'a' from python3 hashlib.md5.
  const std::pair<size_t, std::string> vectors[] = {
      {55, "ef1772b6dff9a122358552954ad0df65"},
      {56, "3b0c8ac703f828b04c6c197006d17218"},
      {64, "014842d480b571495a4a0363793f7367"},
  };
  auto* md5 = new CMd5Digest;
  for (const auto& [n, digest] : vectors) {
    EXPECT_EQ(Md5(*md5, std::string(n, 'a')), digest) << n;
    for (size_t i = 0; i < n; ++i) md5->Update("a", 1);  // byte by byte gives the same
    uint8_t out[16];
    md5->Final(out);
    EXPECT_EQ(Hex(out), digest) << n;
  }
  md5->Release();
}

TEST(Md5Digest, FinalStartsOverAndCountsReferences) {
  auto* md5 = new CMd5Digest;
  EXPECT_FALSE(md5->bUpdated());
  md5->Update("abc", 3);
  EXPECT_TRUE(md5->bUpdated());
  uint8_t out[16];
  md5->Final(out);
  EXPECT_EQ(Hex(out), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_FALSE(md5->bUpdated());
  // With nothing added since the reset, this gives the digest of the empty message.
  md5->Final(out);
  EXPECT_EQ(Hex(out), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(md5->nBlockSize(), 64u);
  // The count starts at 1 on creation, so two releases are needed from here.
  EXPECT_EQ(md5->AddRef(), 2);
  EXPECT_EQ(md5->Release(), 1);
  EXPECT_EQ(md5->Release(), 0);  // freed (the sanitizer checks it)
}

}  // namespace
