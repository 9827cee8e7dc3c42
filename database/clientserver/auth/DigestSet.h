#pragma once
// CDigestSetHolder: the engine manager's digest set for the opening
// exchange: a SHA-1 object, an HMAC over it and the random block generator
// of the client nonces, made on first use and shared, with the lock under
// which every computation runs (also the lock of the channel ciphers). The
// same object is the engine's RC5 cipher. The password key of a connection
// is the SHA-1 of its password; the server proves itself with an HMAC over
// the two nonces, the client with an HMAC over the server's nonce and the
// user name, both keyed with the password key.
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

#include "database/foundation/Rc5Cipher.h"

class CBlockRandom;
class CHmacSha1;
class CSha1Digest;

// What TakeDigestSet hands out (one reference on each object).
struct SDigestSet {
  CHmacSha1* hmac = nullptr;
  CSha1Digest* sha1 = nullptr;
  CBlockRandom* generator = nullptr;
  std::recursive_mutex* lock = nullptr;
};

class CDigestSetHolder {
 public:
  CDigestSetHolder() = default;
  ~CDigestSetHolder();
  CDigestSetHolder(const CDigestSetHolder&) = delete;
  CDigestSetHolder& operator=(const CDigestSetHolder&) = delete;

  CRC5Cipher& Cipher() noexcept { return m_cipher; }
  std::recursive_mutex& ComputationLock() noexcept { return m_computation; }

  void TakeDigestSet(SDigestSet* set);
  void GiveBackDigestSet(SDigestSet* set) noexcept;
  // The 20-byte SHA-1 of the text's bytes.
  void DigestText(std::vector<uint8_t>* out, std::u16string_view text);
  // Whether the objects are held (they are forgotten at their last release).
  bool bHoldsObjects();

 private:
  CRC5Cipher m_cipher;
  CBlockRandom* m_generator = nullptr;
  CSha1Digest* m_sha1 = nullptr;
  CHmacSha1* m_hmac = nullptr;
  std::recursive_mutex m_computation;
  std::mutex m_creation;
};

// The bytes of a text as it is digested: its code page 1252 bytes when it
// converts there and back unchanged, else its UTF-16LE units.
std::vector<uint8_t> DigestBytesOf(std::u16string_view text);

// Raises 73205 (user, address) when the HMAC of the client nonce and the
// server nonce under the key differs from the server's proof.
void VerifyServerProof(const SDigestSet& set, std::u16string_view user, const std::vector<uint8_t>& key,
                       const std::vector<uint8_t>& clientNonce, const std::vector<uint8_t>& serverNonce,
                       const std::vector<uint8_t>& expected, const char16_t* address);
void MakeClientProof(const SDigestSet& set, const std::vector<uint8_t>& key, const std::vector<uint8_t>& serverNonce,
                     std::u16string_view user, std::vector<uint8_t>* proof);
