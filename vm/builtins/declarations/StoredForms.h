#pragma once
// Small pieces shared by the readers of declarations and type descriptions
// in code streams: texts into std::u16string and sized blocks (a 32-bit
// size that counts itself, then the content; a reader always ends at the
// block's end, so content it does not know is skipped).
#include <cstdint>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/binarystream/SizedBlock.h"

// The code page of texts when the stream gives none.
constexpr uint32_t kDefaultStoredCodePage = 1252;

// Reads a text of the stream's kind (common/binarystream) at the cursor;
// false when none stands there (the cursor then stays).
bool bReadStoredText(CBinaryStream& stream, int32_t nKind, uint32_t nCodePage, std::u16string* pText);

// A sized block being read: Open reads its size, End puts the cursor at its
// end. bInside tells whether n more bytes lie inside the block.
class CSizedBlockReader {
 public:
  explicit CSizedBlockReader(CBinaryStream& stream) noexcept : m_stream(stream) {}
  bool bOpen() noexcept;
  bool bInside(uint32_t n) const noexcept { return m_nEnd >= m_stream.nPosition() && m_nEnd - m_stream.nPosition() >= n; }
  // A 32-bit value of the block, or the fallback when the block ends first.
  int32_t nReadInt32(int32_t nFallback) noexcept;
  void End() noexcept { m_stream.bSetPosition(m_nEnd); }
  uint32_t nEnd() const noexcept { return m_nEnd; }

 private:
  CBinaryStream& m_stream;
  uint32_t m_nEnd = 0;
};

// Reads a 32-bit value only when four bytes remain.
bool bReadStoredInt32(CBinaryStream& stream, int32_t* pValue);

