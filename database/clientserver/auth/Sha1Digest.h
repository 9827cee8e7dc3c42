#pragma once
// CSha1Digest: SHA-1 (FIPS 180) through OpenSSL's libcrypto, as the digest
// object of the opening exchange: add data in pieces, then Final writes the
// 20-byte digest and starts over. CHmacSha1: HMAC (RFC 2104) over SHA-1.
// Both are reference-counted and keep state between their steps, so their
// users serialise them under the digest set's lock.
#include <atomic>
#include <cstdint>

struct evp_md_ctx_st;
struct evp_mac_ctx_st;

class CSha1Digest {
 public:
  static constexpr uint32_t kAlgorithm = 7;
  static constexpr uint32_t kBlockSize = 64;
  static constexpr uint32_t kDigestSize = 20;

  CSha1Digest();
  CSha1Digest(const CSha1Digest&) = delete;
  CSha1Digest& operator=(const CSha1Digest&) = delete;

  int32_t AddRef() noexcept { return m_references.fetch_add(1) + 1; }
  // Answers the references left; the last one deletes the object.
  int32_t Release() noexcept;

  void Init() noexcept;
  void Update(const uint8_t* bytes, uint32_t length) noexcept;
  // Writes the digest and starts the next message.
  void Final(uint8_t out[kDigestSize]) noexcept;
  bool bHasData() const noexcept { return m_hasData; }

  uint32_t nGetAlgorithm() const noexcept { return kAlgorithm; }
  uint32_t nGetBlockSize() const noexcept { return kBlockSize; }
  uint32_t nGetDigestSize() const noexcept { return kDigestSize; }

 private:
  ~CSha1Digest();
  std::atomic<int32_t> m_references{0};
  evp_md_ctx_st* m_context;
  bool m_hasData = false;
};

class CHmacSha1 {
 public:
  // Works over the digest (one reference taken), which it resets.
  explicit CHmacSha1(CSha1Digest* digest);
  CHmacSha1(const CHmacSha1&) = delete;
  CHmacSha1& operator=(const CHmacSha1&) = delete;

  int32_t AddRef() noexcept { return m_references.fetch_add(1) + 1; }
  int32_t Release() noexcept;

  void SetKey(const uint8_t* key, uint32_t length) noexcept;
  void Update(const uint8_t* bytes, uint32_t length) noexcept;
  // Writes the digest (nDigestSize bytes) and starts over with the same key.
  void Final(uint8_t* out) noexcept;
  void Reset() noexcept;
  uint32_t nDigestSize() const noexcept { return CSha1Digest::kDigestSize; }

 private:
  ~CHmacSha1();
  std::atomic<int32_t> m_references{0};
  CSha1Digest* m_digest;
  evp_mac_ctx_st* m_context = nullptr;
  uint8_t m_key[CSha1Digest::kBlockSize] = {};
  uint32_t m_keyLength = 0;
};
