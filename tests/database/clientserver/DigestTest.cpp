// SHA-1 and HMAC-SHA-1 against the published vectors, the password key of
// a text, and the proofs of the opening exchange.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/clientserver/auth/DigestSet.h"
#include "database/clientserver/auth/Sha1Digest.h"
#include "database/foundation/EngineError.h"

namespace {

// Two digits for each byte, the high half first: 0xA9 gives 10 and 9, hence "a9".
std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

// Takes the characters without a closing zero, which would change the digest.
std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Needs no start call before it: Final() leaves the object ready for the next message. Empty data
// is passed on with a length of 0.
std::vector<uint8_t> Sha1Of(CSha1Digest& digest, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out(20);
  digest.Update(data.data(), uint32_t(data.size()));
  digest.Final(out.data());
  return out;
}

TEST(Sha1Digest, MatchesTheStandardsVectors) {
  auto* digest = new CSha1Digest;
  // The test's own reference, given back by Release() at the end.
  digest->AddRef();
  struct SCase {
    std::string message, digest;
  } const cases[] = {
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {"", "da65b2d789c8e4755ffccaefdd482ef14ac16e40"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(Hex(Sha1Of(*digest, Bytes(c.message))), c.digest) << c.message.size();
    EXPECT_EQ(Hex(Sha1Of(*digest, Bytes(c.message))), c.digest) << "again, without an explicit start";
  }
  // Pieces of 1, 63 and 64 bytes give the digest of the whole.
  const std::vector<uint8_t> data = Bytes(std::string(128, 'q'));
  // The 128 bytes arrive as 128 single bytes, as 63, 63 and 2, or as 64 and 64. Pieces of 63 stop
  // one byte short of a block, so the second one has to fill that block and carry the rest over.
  for (uint32_t piece : {1u, 63u, 64u}) {
    for (uint32_t at = 0; at < data.size(); at += piece)
      digest->Update(data.data() + at, std::min<uint32_t>(piece, uint32_t(data.size()) - at));
    std::vector<uint8_t> pieces(20);
    digest->Final(pieces.data());
    EXPECT_EQ(pieces, Sha1Of(*digest, data)) << piece;
  }
  EXPECT_EQ(digest->nGetAlgorithm(), 7u);
  // HMAC depends on this size: a key longer than 64 bytes is hashed before use.
  EXPECT_EQ(digest->nGetBlockSize(), 64u);
  EXPECT_EQ(digest->nGetDigestSize(), 20u);
  digest->Release();
}

// One object runs through all cases, so SetKey has to clear what the case before left behind. The
// keys of 80 bytes are longer than a block and take the path where the key is hashed first. The
// truncation vector is compared at its full 20 bytes.
TEST(HmacSha1, MatchesTheVectorsOfRfc2202) {
  struct SCase {
    std::vector<uint8_t> key, data;
    std::string mac;
  } const cases[] = {
      {std::vector<uint8_t>(20, 0x0b), Bytes("Hi There"), "b617318655057264e28bc0b6fb378c8ef146be00"},
      {Bytes("Jefe"), Bytes("what do ya want for nothing?"), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
      {std::vector<uint8_t>(20, 0xaa), std::vector<uint8_t>(50, 0xdd), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25},
       std::vector<uint8_t>(50, 0xcd), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
      {std::vector<uint8_t>(20, 0x0c), Bytes("Test With Truncation"), "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
      {std::vector<uint8_t>(80, 0xaa), Bytes("Test Using Larger Than Block-Size Key - Hash Key First"),
       "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
      {std::vector<uint8_t>(80, 0xaa), Bytes("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data"),
       "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
  };
  // The test takes no reference to the digest itself; it counts and releases the HMAC object
  // alone.
  auto* digest = new CSha1Digest;
  auto* hmac = new CHmacSha1(digest);
  hmac->AddRef();
  for (const SCase& c : cases) {
    hmac->SetKey(c.key.data(), uint32_t(c.key.size()));
    hmac->Update(c.data.data(), uint32_t(c.data.size()));
    std::vector<uint8_t> mac(20);
    hmac->Final(mac.data());
    EXPECT_EQ(Hex(mac), c.mac);
  }
  hmac->Release();
}

TEST(DigestSet, DigestsTextsAsCodePage1252OrUtf16) {
  CDigestSetHolder holder;
  std::vector<uint8_t> key;
  holder.DigestText(&key, u"abc");
  EXPECT_EQ(Hex(key), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // The same vector is reused: the new digest replaces the old one and is not appended to it.
  holder.DigestText(&key, u"");
  EXPECT_EQ(Hex(key), "da65b2d789c8e4755ffccaefdd482ef14ac16e40") << "an empty password";
  // Both characters exist in code page 1252, with one byte each: 0xE9 for the accented e and 0x80
  // for the euro sign.
  EXPECT_EQ(DigestBytesOf(u"\u00E9\u20AC"), (std::vector<uint8_t>{0xE9, 0x80}));
  // One character outside the code page turns the whole text into UTF-16, low byte first: the
  // plain "a" becomes 61 00 and U+0100 becomes 00 01.
  EXPECT_EQ(DigestBytesOf(u"a\u0100"), (std::vector<uint8_t>{'a', 0, 0x00, 0x01})) << "outside code page 1252";
}

TEST(DigestSet, ProofsCheckAndTheObjectsAreForgottenAtTheLastGiveBack) {
  CDigestSetHolder holder;
  SDigestSet first, second;
  holder.TakeDigestSet(&first);
  holder.TakeDigestSet(&second);
  // Both hand-outs share one HMAC object, so whoever uses it has to set the key first.
  EXPECT_EQ(first.hmac, second.hmac);
  std::vector<uint8_t> key;
  holder.DigestText(&key, u"secret");
  const std::vector<uint8_t> client{1, 2, 3, 4, 5, 6, 7, 8}, server{9, 9, 9, 9, 9, 9, 9, 9};
  std::vector<uint8_t> proof;
  MakeClientProof(first, key, client, u"", &proof);  // HMAC over (client, nothing)
  std::vector<uint8_t> expected(20);
  // Builds the proof by hand: HMAC under the password key over the client's 8 bytes and then the
  // server's 8. The order is part of the proof.
  first.hmac->SetKey(key.data(), uint32_t(key.size()));
  first.hmac->Update(client.data(), 8);
  first.hmac->Update(server.data(), 8);
  first.hmac->Final(expected.data());
  // The right proof must pass silently; an error raised here would end the test.
  VerifyServerProof(first, u"ann", key, client, server, expected, u"srv:1");
  std::vector<uint8_t> wrong = expected;
  // Changes one bit of the last byte, which a comparison that stops early would miss.
  wrong[19] ^= 1;
  // The first 19 bytes are all correct, so this one can be refused for its length alone.
  std::vector<uint8_t> shorter(expected.begin(), expected.end() - 1);
  for (const auto& bad : {wrong, shorter}) {
    try {
      VerifyServerProof(first, u"ann", key, client, server, bad, u"srv:1");
      // Reached when a bad proof is accepted; FAIL() also leaves the test.
      FAIL();
    } catch (_CXErrorModule7& error) {
      EXPECT_EQ(error.Error().nCode, 73205);
    }
  }
  // The objects are counted by hand-outs: two were taken, so the first return must leave them in
  // place and the second lets them go.
  holder.GiveBackDigestSet(&first);
  EXPECT_TRUE(holder.bHoldsObjects()) << "one hand-out is still out";
  holder.GiveBackDigestSet(&second);
  EXPECT_FALSE(holder.bHoldsObjects());
}

}  // namespace
