#pragma once
// Allocation arena of the language dictionary: blocks of 40960 bytes cut in
// 8-byte aligned pieces and released all at once. A reserve region, when
// given, is used before the heap (its blocks are never freed one by one).
#include <cstddef>
#include <cstdint>

class CArena {
public:
  static constexpr uint32_t kBlockSize = 40960;
  static constexpr uint32_t kHeaderSize = 8;

  CArena() = default;
  CArena(uint8_t* reserveStart, uint8_t* reserveEnd)
      : m_reserveStart(reserveStart), m_reserveEnd(reserveEnd), m_reserveTop(reserveEnd) {}
  CArena(const CArena&) = delete;
  CArena& operator=(const CArena&) = delete;
  ~CArena() { Release(); }

  // size bytes aligned on 8; null when memory runs out.
  void* pAlloc(uint32_t size);
  // A terminated copy of n units of text (-1: up to the terminator).
  const char16_t* pszCopy(const char16_t* text, int32_t n = -1);
  // Frees every heap block; the arena can be used again.
  void Release();

private:
  uint8_t* pTakeBlock(uint32_t size);
  bool bFromReserve(const uint8_t* block) const { return block >= m_reserveStart && block < m_reserveTop; }

  uint8_t* m_reserveStart = nullptr;
  uint8_t* m_reserveEnd = nullptr;
  uint8_t* m_reserveTop = nullptr;  // the reserve's end before any block was cut
  uint8_t* m_current = nullptr;
  uint8_t* m_next = nullptr;
};
