/*
 * Produces 8-byte blocks from a chained cipher state that starts from system random bytes and is
 * stirred with the clock. Construction seeds the object, and each NextBlock advances both
 * m_dateTime and m_seed, so calls change shared state and need the caller's lock.
 */
#include "database/clientserver/auth/BlockRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/Clock.h"
#include "platform/Threads.h"

namespace {

void XorWord(uint8_t* block, uint32_t word) noexcept {
  for (int i = 0; i < 4; ++i) block[i] ^= uint8_t(word >> (8 * i));
}

uint32_t nUnixSeconds() noexcept {
  constexpr uint64_t kTicksPerSecond = 10000000, kEpochTicks = 116444736000000000ull;
  const uint64_t ticks = platform::CurrentUtcFileTime();
  // A clock before 1970 yields 0 instead of wrapping below zero.
  return ticks > kEpochTicks ? uint32_t((ticks - kEpochTicks) / kTicksPerSecond) : 0;
}

}  // namespace

void FillFromSystemRandom(uint8_t* bytes, uint32_t n) {
  while (n) {
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // continues until all are filled.
    const ssize_t got = getrandom(bytes, n, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("no random source");
    }
    bytes += got;
    n -= uint32_t(got);
  }
}

CBlockRandom::CBlockRandom() { Seed(); }

// The count starts at 0, so an owner must call AddRef first.
int32_t CBlockRandom::Release() noexcept {
  const int32_t left = m_references.fetch_sub(1) - 1;
  if (left <= 0) delete this;
  return left;
}

void CBlockRandom::Encrypt(uint8_t* block) noexcept { m_cipher.Encrypt(block, kBlockLength); }

void CBlockRandom::Seed() {
  uint8_t scratch[kBlockLength + 16];
  // Draws again while the seed equals the key's first 8 bytes.
  do FillFromSystemRandom(scratch, sizeof scratch);
  while (std::memcmp(scratch, scratch + kBlockLength, kBlockLength) == 0);
  std::memcpy(m_seed, scratch, kBlockLength);
  m_cipher.SetKey(scratch + kBlockLength, 16);
  XorWord(m_dateTime, nUnixSeconds());
  Encrypt(m_dateTime);
  XorWord(m_dateTime, platform::TickCount());
  Encrypt(m_dateTime);
  std::memset(scratch, 0, sizeof scratch);
}

void CBlockRandom::NextBlock(std::vector<uint8_t>* out) {
  out->resize(kBlockLength);
  // The tick is mixed into the previous value, so calls within one tick still move on.
  XorWord(m_dateTime, platform::TickCount());
  Encrypt(m_dateTime);
  const uint8_t* i = m_dateTime;
  for (uint32_t k = 0; k < kBlockLength; ++k) m_seed[k] ^= i[k];
  std::memcpy(m_output, m_seed, kBlockLength);
  Encrypt(m_output);
  for (uint32_t k = 0; k < kBlockLength; ++k) m_seed[k] = m_output[k] ^ i[k];
  Encrypt(m_seed);
  std::memcpy(out->data(), m_output, kBlockLength);
  m_handedOut = 0;
}
