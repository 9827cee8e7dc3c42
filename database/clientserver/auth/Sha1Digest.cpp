/*
 * Runs SHA-1 and HMAC-SHA-1 on libcrypto contexts, behind objects that delete themselves when
 * their references are given back. The HMAC object holds a reference on a digest object but uses
 * it just to shorten long keys; message bytes go straight to its own MAC context. Its constructor
 * leaves that context without a key, so SetKey comes before the first Update. Both Final methods
 * end by restarting, which lets one object serve message after message.
 */
#include "database/clientserver/auth/Sha1Digest.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <cstring>
#include <new>

CSha1Digest::CSha1Digest() : m_context(EVP_MD_CTX_new()) {
  if (!m_context) throw std::bad_alloc();
  Init();
}

CSha1Digest::~CSha1Digest() { EVP_MD_CTX_free(m_context); }

int32_t CSha1Digest::Release() noexcept {
  // The count starts at 0, so a creator calls AddRef before it hands the object on; fetch_sub
  // answers the old value, hence the further minus 1.
  const int32_t left = m_references.fetch_sub(1) - 1;
  if (left <= 0) delete this;
  return left;
}

void CSha1Digest::Init() noexcept {
  EVP_DigestInit_ex(m_context, EVP_sha1(), nullptr);
  m_hasData = false;
}

void CSha1Digest::Update(const uint8_t* bytes, uint32_t length) noexcept {
  if (length) EVP_DigestUpdate(m_context, bytes, length);
  // Set for an empty piece too: after Update with length 0, bHasData answers true although nothing
  // was digested.
  m_hasData = true;
}

void CSha1Digest::Final(uint8_t out[kDigestSize]) noexcept {
  unsigned int size = kDigestSize;
  EVP_DigestFinal_ex(m_context, out, &size);
  Init();
}

CHmacSha1::CHmacSha1(CSha1Digest* digest) : m_digest(digest) {
  m_digest->AddRef();
  m_digest->Init();
  EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
  m_context = mac ? EVP_MAC_CTX_new(mac) : nullptr;
  // EVP_MAC_CTX_new holds its own reference to the algorithm, so the fetched one can go at once;
  // null is accepted here.
  EVP_MAC_free(mac);
  if (!m_context) {
    // The destructor does not run for a constructor that throws, so the reference taken above is
    // given back by hand.
    m_digest->Release();
    throw std::bad_alloc();
  }
}

CHmacSha1::~CHmacSha1() {
  EVP_MAC_CTX_free(m_context);
  m_digest->Release();
}

int32_t CHmacSha1::Release() noexcept {
  const int32_t left = m_references.fetch_sub(1) - 1;
  if (left <= 0) delete this;
  return left;
}

void CHmacSha1::Reset() noexcept {
  char digestName[] = "SHA1";
  OSSL_PARAM parameters[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digestName, 0),
                             OSSL_PARAM_construct_end()};
  // A key longer than the block is digested first (RFC 2104), which the
  // library does itself.
  static const uint8_t kEmpty[1] = {0};
  EVP_MAC_init(m_context, m_keyLength ? m_key : kEmpty, m_keyLength, parameters);
}

void CHmacSha1::SetKey(const uint8_t* key, uint32_t length) noexcept {
  // Keys of up to 64 bytes are kept as they are; one of 65 bytes is replaced by its 20-byte
  // digest. That path restarts the shared digest object, so a message half fed to it is lost.
  if (length > sizeof m_key) {
    m_digest->Init();
    m_digest->Update(key, length);
    m_digest->Final(m_key);
    m_keyLength = CSha1Digest::kDigestSize;
  } else {
    std::memcpy(m_key, key, length);
    m_keyLength = length;
  }
  Reset();
}

void CHmacSha1::Update(const uint8_t* bytes, uint32_t length) noexcept {
  if (length) EVP_MAC_update(m_context, bytes, length);
}

void CHmacSha1::Final(uint8_t* out) noexcept {
  size_t size = 0;
  EVP_MAC_final(m_context, out, &size, CSha1Digest::kDigestSize);
  Reset();
}
