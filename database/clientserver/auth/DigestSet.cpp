/*
 * Shares one SHA-1 object, one HMAC and one block generator among connections, and computes text
 * digests and the two login proofs with them. A caller takes a set, computes under the set's lock,
 * and gives the set back. m_creation guards the pointers and their release, m_computation the
 * running digest state; where both are needed, m_creation is taken first, and the reverse order
 * could deadlock.
 */
#include "database/clientserver/auth/DigestSet.h"

#include <openssl/crypto.h>

#include "common/text/CodePages.h"
#include "database/clientserver/auth/BlockRandom.h"
#include "database/clientserver/auth/Sha1Digest.h"
#include "database/clientserver/messages/ProtocolErrors.h"
#include "database/foundation/EngineError.h"

// Only the generator is the holder's own. Sets must be given back earlier, since their lock points
// into this object.
CDigestSetHolder::~CDigestSetHolder() {
  if (m_generator) m_generator->Release();
}

void CDigestSetHolder::TakeDigestSet(SDigestSet* set) {
  std::lock_guard<std::mutex> creation(m_creation);
  if (!m_sha1) {
    // The holder counts no reference: the HMAC holds the SHA-1 object,
    // and each hand-out one of both.
    m_sha1 = new CSha1Digest;
    m_hmac = new CHmacSha1(m_sha1);
  }
  if (!m_generator) {
    m_generator = new CBlockRandom;
    // This extra reference keeps the generator, and with it its advancing state, alive between
    // hand-outs.
    m_generator->AddRef();
  }
  m_sha1->AddRef();
  m_hmac->AddRef();
  m_generator->AddRef();
  set->sha1 = m_sha1;
  set->hmac = m_hmac;
  set->generator = m_generator;
  set->lock = &m_computation;
}

void CDigestSetHolder::GiveBackDigestSet(SDigestSet* set) noexcept {
  std::lock_guard<std::mutex> creation(m_creation);
  if (set->generator) set->generator->Release();
  if (set->hmac && set->hmac->Release() == 0) m_hmac = nullptr;
  if (set->sha1 && set->sha1->Release() == 0) m_sha1 = nullptr;
  *set = SDigestSet();
}

bool CDigestSetHolder::bHoldsObjects() {
  std::lock_guard<std::mutex> creation(m_creation);
  return m_sha1 || m_hmac;
}

std::vector<uint8_t> DigestBytesOf(std::u16string_view text) {
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size());
  for (char16_t c : text) {
    uint8_t b;
    // One unsuitable character switches the whole text: "é" alone gives E9, but "a" followed by
    // U+03A9 gives 61 00 A9 03. The way back catches characters that convert merely to a
    // lookalike.
    if (!bWideCharTo1252(c, &b) || nAnsi1252ToWideChar(b) != c) {
      bytes.clear();
      for (char16_t unit : text) {
        bytes.push_back(uint8_t(unit));
        bytes.push_back(uint8_t(unit >> 8));
      }
      return bytes;
    }
    bytes.push_back(b);
  }
  return bytes;
}

void CDigestSetHolder::DigestText(std::vector<uint8_t>* out, std::u16string_view text) {
  std::vector<uint8_t> bytes = DigestBytesOf(text);
  std::lock_guard<std::mutex> creation(m_creation);
  // With no shared object a temporary one is used, which the Release below deletes.
  CSha1Digest* sha1 = m_sha1 ? m_sha1 : new CSha1Digest;
  sha1->AddRef();
  {
    std::lock_guard<std::recursive_mutex> computation(m_computation);
    out->resize(CSha1Digest::kDigestSize);
    sha1->Init();
    sha1->Update(bytes.data(), uint32_t(bytes.size()));
    sha1->Final(out->data());
  }
  // The text may be a password, so its bytes are wiped before the buffer is freed.
  OPENSSL_cleanse(bytes.data(), bytes.size());
  if (sha1->Release() == 0 && sha1 == m_sha1) m_sha1 = nullptr;
}

void VerifyServerProof(const SDigestSet& set, std::u16string_view user, const std::vector<uint8_t>& key,
                       const std::vector<uint8_t>& clientNonce, const std::vector<uint8_t>& serverNonce,
                       const std::vector<uint8_t>& expected, const char16_t* address) {
  std::vector<uint8_t> proof(set.hmac->nDigestSize());
  {
    std::lock_guard<std::recursive_mutex> computation(*set.lock);
    set.hmac->SetKey(key.data(), uint32_t(key.size()));
    set.hmac->Update(clientNonce.data(), uint32_t(clientNonce.size()));
    set.hmac->Update(serverNonce.data(), uint32_t(serverNonce.size()));
    set.hmac->Final(proof.data());
  }
  // Lengths are compared first because CRYPTO_memcmp reads proof.size() bytes from both; its time
  // does not depend on where they differ.
  if (proof.size() != expected.size() || CRYPTO_memcmp(proof.data(), expected.data(), proof.size()) != 0) {
    const std::u16string name(user);
    throw _CXErrorModule7(kErrServerProof, name.c_str(), address);
  }
}

void MakeClientProof(const SDigestSet& set, const std::vector<uint8_t>& key, const std::vector<uint8_t>& serverNonce,
                     std::u16string_view user, std::vector<uint8_t>* proof) {
  const std::vector<uint8_t> name = DigestBytesOf(user);
  std::lock_guard<std::recursive_mutex> computation(*set.lock);
  // The server's nonce comes before the name; swapping them would give another proof.
  set.hmac->SetKey(key.data(), uint32_t(key.size()));
  set.hmac->Update(serverNonce.data(), uint32_t(serverNonce.size()));
  set.hmac->Update(name.data(), uint32_t(name.size()));
  proof->resize(set.hmac->nDigestSize());
  set.hmac->Final(proof->data());
}
