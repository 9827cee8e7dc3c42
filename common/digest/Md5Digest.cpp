/*
 * Computes MD5 over data that arrives in pieces of any size. Update collects bytes in a 64-byte
 * block and passes each full one to Transform, which folds it into the four state words; Final
 * pads, appends the length, writes the digest and resets. The bit count also gives the fill level
 * of the block, so the two cannot disagree. Only the reference count is atomic: calls that hash on
 * one object must not overlap.
 */
#include "common/digest/Md5Digest.h"

#include <cstring>

namespace {

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr uint8_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// n must be 1 to 31, since a shift by 32 is undefined; kShift holds 4 to 23.
uint32_t nRotate(uint32_t x, uint32_t n) { return (x << n) | (x >> (32 - n)); }

void StoreLittleEndian(uint8_t* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = uint8_t(value >> (8 * i));
}

}  // namespace

int32_t CMd5Digest::AddRef() { return m_refCount.fetch_add(1) + 1; }

int32_t CMd5Digest::Release() {
  int32_t remaining = m_refCount.fetch_sub(1) - 1;
  // Only the call that takes the count to 0 deletes the object. The answer comes from a local
  // because the members are gone by then.
  if (remaining == 0) delete this;
  return remaining;
}

void CMd5Digest::Init() {
  m_state[0] = 0x67452301;
  m_state[1] = 0xefcdab89;
  m_state[2] = 0x98badcfe;
  m_state[3] = 0x10325476;
  m_bitCount[0] = m_bitCount[1] = 0;
  m_updated = false;
}

void CMd5Digest::Transform(const uint8_t* block) {
  uint32_t x[16];
  // Builds the words byte by byte, so neither the host's byte order nor the alignment of the block
  // matters.
  for (int i = 0; i < 16; ++i)
    x[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 | uint32_t(block[4 * i + 2]) << 16 |
           uint32_t(block[4 * i + 3]) << 24;
  uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
  for (int i = 0; i < 64; ++i) {
    uint32_t f;
    int g;
    // Each group of 16 steps has its own mixing function and its own order of reading the message
    // words.
    if (i < 16) f = (b & c) | (~b & d), g = i;
    else if (i < 32) f = (d & b) | (~d & c), g = (5 * i + 1) % 16;
    else if (i < 48) f = b ^ c ^ d, g = (3 * i + 5) % 16;
    else f = c ^ (b | ~d), g = (7 * i) % 16;
    uint32_t next = b + nRotate(a + f + kSine[i] + x[g], kShift[i]);
    a = d, d = c, c = b, b = next;
  }
  m_state[0] += a, m_state[1] += b, m_state[2] += c, m_state[3] += d;
}

void CMd5Digest::Update(const void* data, uint32_t n) {
  m_updated = true;
  const auto* bytes = static_cast<const uint8_t*>(data);
  // The fill level must be taken before the count moves on. The 64-bit count is kept in two words:
  // n << 3 loses the top three bits of n, which n >> 29 adds to the high word, and a low word that
  // became smaller has wrapped.
  uint32_t used = (m_bitCount[0] >> 3) & 63;
  uint32_t low = m_bitCount[0] + (n << 3);
  if (low < m_bitCount[0]) ++m_bitCount[1];
  m_bitCount[0] = low;
  m_bitCount[1] += n >> 29;
  while (n > 0) {
    uint32_t take = 64 - used < n ? 64 - used : n;
    memcpy(m_block + used, bytes, take);
    used += take, bytes += take, n -= take;
    if (used == 64) {
      Transform(m_block);
      used = 0;
    }
  }
}

void CMd5Digest::Final(uint8_t* digest) {
  uint8_t length[8];
  // The length is saved first because the padding goes through Update and would be counted too.
  StoreLittleEndian(length, m_bitCount[0]);
  StoreLittleEndian(length + 4, m_bitCount[1]);
  uint32_t used = (m_bitCount[0] >> 3) & 63;
  static const uint8_t kPadding[64] = {0x80};
  // Fills up to byte 56 of a block, leaving room for the eight length bytes. With 3 bytes used it
  // adds 53; with 60 used it adds 60 and ends in the next block. At least one byte is added, so
  // the 0x80 mark is never left out.
  Update(kPadding, used < 56 ? 56 - used : 120 - used);
  Update(length, 8);
  for (int i = 0; i < 4; ++i) StoreLittleEndian(digest + 4 * i, m_state[i]);
  // Also clears the updated flag, which the padding calls have set.
  Init();
}
