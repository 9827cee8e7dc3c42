#include "database/foundation/Rc5Cipher.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

#include "common/digest/Md5Digest.h"
#include "common/text/CodePages.h"

namespace {

// The published magic constants of 32-bit words.
constexpr uint32_t kMagicP = 0xB7E15163;
constexpr uint32_t kMagicQ = 0x9E3779B9;

uint32_t LoadWord(const uint8_t* p) noexcept {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void StoreWord(uint8_t* p, uint32_t value) noexcept {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(value >> (8 * i));
}

}  // namespace

CRC5Cipher::CRC5Cipher(uint32_t rounds) noexcept : m_rounds(std::clamp<uint32_t>(rounds, 1, kMaxRounds)) {}

void CRC5Cipher::SetKey(const uint8_t* key, uint32_t n) noexcept {
  n = std::min<uint32_t>(n, 255);
  const uint32_t words = std::max<uint32_t>(1, (n + 3) / 4);
  uint32_t l[64] = {};
  for (uint32_t i = n; i-- > 0;) l[i / 4] = (l[i / 4] << 8) + key[i];
  const uint32_t t = 2 * (m_rounds + 1);
  m_schedule[0] = kMagicP;
  for (uint32_t i = 1; i < t; ++i) m_schedule[i] = m_schedule[i - 1] + kMagicQ;
  uint32_t a = 0, b = 0, i = 0, j = 0;
  for (uint32_t k = 0; k < 3 * std::max(t, words); ++k) {
    a = m_schedule[i] = std::rotl(m_schedule[i] + a + b, 3);
    b = l[j] = std::rotl(l[j] + a + b, int((a + b) & 31));
    i = (i + 1) % t;
    j = (j + 1) % words;
  }
  m_hasKey = true;
}

void CRC5Cipher::SetKeyFromText(std::u16string_view text) noexcept {
  std::vector<uint8_t> bytes;
  bool survives = true;
  for (char16_t c : text) {
    uint8_t b = 0;
    if (!bWideCharTo1252(c, &b)) {
      survives = false;
      break;
    }
    bytes.push_back(b);
  }
  if (!survives) {
    bytes.clear();
    for (char16_t c : text) {
      bytes.push_back(uint8_t(c));
      bytes.push_back(uint8_t(c >> 8));
    }
  }
  uint8_t key[kKeySize] = {};
  CMd5Digest* digest = new (std::nothrow) CMd5Digest;
  if (digest) {
    digest->Update(bytes.data(), uint32_t(bytes.size()));
    digest->Final(key);
    digest->Release();
  }
  SetKey(key, kKeySize);
}

void CRC5Cipher::EncryptBlock(uint8_t block[kBlockSize]) const noexcept {
  uint32_t a = LoadWord(block) + m_schedule[0];
  uint32_t b = LoadWord(block + 4) + m_schedule[1];
  for (uint32_t i = 1; i <= m_rounds; ++i) {
    a = std::rotl(a ^ b, int(b & 31)) + m_schedule[2 * i];
    b = std::rotl(b ^ a, int(a & 31)) + m_schedule[2 * i + 1];
  }
  StoreWord(block, a);
  StoreWord(block + 4, b);
}

void CRC5Cipher::DecryptBlock(uint8_t block[kBlockSize]) const noexcept {
  uint32_t a = LoadWord(block);
  uint32_t b = LoadWord(block + 4);
  for (uint32_t i = m_rounds; i >= 1; --i) {
    b = std::rotr(b - m_schedule[2 * i + 1], int(a & 31)) ^ a;
    a = std::rotr(a - m_schedule[2 * i], int(b & 31)) ^ b;
  }
  StoreWord(block, a - m_schedule[0]);
  StoreWord(block + 4, b - m_schedule[1]);
}

bool CRC5Cipher::Encrypt(uint8_t* bytes, uint32_t n, const uint8_t* key) noexcept {
  if (key) SetKey(key, kKeySize);
  if (!m_hasKey) return false;
  uint8_t chain[kBlockSize] = {};
  uint32_t done = 0;
  for (; n - done >= kBlockSize; done += kBlockSize) {
    for (uint32_t i = 0; i < kBlockSize; ++i) bytes[done + i] ^= chain[i];
    EncryptBlock(bytes + done);
    std::memcpy(chain, bytes + done, kBlockSize);
  }
  if (done < n) {
    EncryptBlock(chain);
    for (uint32_t i = 0; done + i < n; ++i) bytes[done + i] ^= chain[i];
  }
  return true;
}

bool CRC5Cipher::Decrypt(uint8_t* bytes, uint32_t n, const uint8_t* key) noexcept {
  if (key) SetKey(key, kKeySize);
  if (!m_hasKey) return false;
  uint8_t chain[kBlockSize] = {};
  uint32_t done = 0;
  for (; n - done >= kBlockSize; done += kBlockSize) {
    uint8_t cipher[kBlockSize];
    std::memcpy(cipher, bytes + done, kBlockSize);
    DecryptBlock(bytes + done);
    for (uint32_t i = 0; i < kBlockSize; ++i) bytes[done + i] ^= chain[i];
    std::memcpy(chain, cipher, kBlockSize);
  }
  if (done < n) {
    EncryptBlock(chain);
    for (uint32_t i = 0; done + i < n; ++i) bytes[done + i] ^= chain[i];
  }
  return true;
}
