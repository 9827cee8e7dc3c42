#pragma once
// Bounded little-endian cursor over a code block: every read checks that the
// bytes lie inside the block, and after one failed read the cursor stays
// failed, so a run of reads can be checked once at the end.
#include <cstdint>

#include "common/bytebuffer/LittleEndian.h"

class CBlockCursor {
 public:
  CBlockCursor(const uint8_t* pBlock, uint32_t nSize, uint32_t nOffset) noexcept
      : m_pBlock(pBlock), m_nSize(nSize), m_nOffset(nOffset), m_bOk(nOffset <= nSize) {}

  bool bOk() const noexcept { return m_bOk; }
  uint32_t nOffset() const noexcept { return m_nOffset; }
  uint32_t nRemaining() const noexcept { return m_bOk ? m_nSize - m_nOffset : 0; }

  // Moves past n bytes; answers whether they were there.
  bool bSkip(uint32_t n) noexcept {
    if (!m_bOk || n > m_nSize - m_nOffset) return m_bOk = false;
    m_nOffset += n;
    return true;
  }
  uint8_t U8() noexcept { return bSkip(1) ? m_pBlock[m_nOffset - 1] : 0; }
  uint16_t U16() noexcept { return bSkip(2) ? LoadU16(m_pBlock + m_nOffset - 2) : 0; }
  uint32_t U32() noexcept { return bSkip(4) ? LoadU32(m_pBlock + m_nOffset - 4) : 0; }
  uint64_t U64() noexcept { return bSkip(8) ? LoadU64(m_pBlock + m_nOffset - 8) : 0; }
  // The u16 at the cursor is the marker (the cursor then moves past it).
  bool bMarker(uint16_t nMarker) noexcept { return U16() == nMarker && m_bOk; }

 private:
  const uint8_t* m_pBlock;
  uint32_t m_nSize;
  uint32_t m_nOffset;
  bool m_bOk;
};
