#pragma once
// CHmacDigest: HMAC (RFC 2104) over the engine's message digest: a key
// longer than the digest's block is digested first and padded with zeros
// to the block; the inner and outer key blocks are the key with 0x36 and
// 0x5C.
#include <cstdint>
#include <vector>

class CMd5Digest;

class CHmacDigest {
 public:
  CHmacDigest();
  ~CHmacDigest();
  CHmacDigest(const CHmacDigest&) = delete;
  CHmacDigest& operator=(const CHmacDigest&) = delete;

  void SetKey(const uint8_t* key, uint32_t length);
  void Update(const uint8_t* data, uint32_t length);
  // Writes the digest (nDigestSize bytes) and starts over with the same key.
  void Final(uint8_t* out);
  void Reset();
  uint32_t nBlockSize() const noexcept { return 64; }
  uint32_t nDigestSize() const noexcept { return 16; }
  bool bIsKeyed() const noexcept { return true; }

 private:
  CMd5Digest* m_inner;
  std::vector<uint8_t> m_innerKey, m_outerKey;
  bool m_started = false;
};
