#pragma once
// CBlockRandom: the client's nonces, drawn by the ANSI X9.17 construction
// over the engine's RC5 cipher E: with a date-time block DT and a seed V,
// I = E(DT), R = E(V XOR I), V = E(R XOR I); R is the block handed out.
// The seed and the cipher's key come from the operating system's random
// source, so that no two processes draw the same nonces; the generator
// keeps its own cipher object, so that no channel key ever replaces its
// key.
#include <atomic>
#include <cstdint>
#include <vector>

#include "database/foundation/Rc5Cipher.h"

class CBlockRandom {
 public:
  static constexpr uint32_t kBlockLength = 8;

  // Seeds itself. Its users hold the digest set's lock.
  CBlockRandom();
  CBlockRandom(const CBlockRandom&) = delete;
  CBlockRandom& operator=(const CBlockRandom&) = delete;

  int32_t AddRef() noexcept { return m_references.fetch_add(1) + 1; }
  int32_t Release() noexcept;

  void Seed();
  // The next 8-byte block.
  void NextBlock(std::vector<uint8_t>* out);

 private:
  ~CBlockRandom() = default;
  void Encrypt(uint8_t* block) noexcept;

  std::atomic<int32_t> m_references{0};
  CRC5Cipher m_cipher;
  uint8_t m_seed[kBlockLength] = {};
  uint8_t m_dateTime[kBlockLength] = {};
  uint32_t m_handedOut = 0;
  uint8_t m_output[kBlockLength] = {};
};

// Fills the bytes from the operating system's random source.
void FillFromSystemRandom(uint8_t* bytes, uint32_t n);
