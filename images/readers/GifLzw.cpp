#include "images/readers/GifLzw.h"

#include <cstring>

namespace images {

bool GifCursor::bByte(uint8_t& out) noexcept { return bRead(&out, 1); }

bool GifCursor::bRead(uint8_t* out, size_t count) noexcept {
  if (count > nLeft()) return false;
  std::memcpy(out, pHere(), count);
  m_position += count;
  return true;
}

bool GifCursor::bSkip(size_t count) noexcept {
  if (count > nLeft()) return false;
  m_position += count;
  return true;
}

bool GifCursor::bSkipSubBlocks() noexcept {
  for (;;) {
    uint8_t length;
    if (!bByte(length)) return false;
    if (length == 0) return true;
    if (!bSkip(length)) return false;
  }
}

namespace {

constexpr uint32_t kTableSize = 4096;
constexpr uint32_t kLargestCodeSize = 12;
constexpr uint16_t kNoPrefix = 0xFFFF;

// Codes of a given size from the data sub-blocks, least significant bit first.
class CodeReader {
 public:
  explicit CodeReader(GifCursor& in) noexcept : m_in(in) {}

  // The next code; `endCode` once the data has ended.
  uint32_t nNext(uint32_t size, uint32_t endCode) noexcept {
    while (m_count < size) {
      if (m_used == m_length && !bNextBlock()) return endCode;
      m_bits |= uint32_t(m_block[m_used++]) << m_count;
      m_count += 8;
    }
    const uint32_t code = m_bits & ((1u << size) - 1);
    m_bits >>= size;
    m_count -= size;
    return code;
  }

 private:
  // A zero length byte or a cut sub-block ends the data; the zero byte is
  // the terminator and stays unread, as it does after an end code.
  bool bNextBlock() noexcept {
    uint8_t length = 0;
    if (!m_ended && m_in.bByte(length)) {
      if (length > 0 && m_in.bRead(m_block, length)) {
        m_length = length;
        m_used = 0;
        return true;
      }
      if (length == 0) m_in.Seek(m_in.nPosition() - 1);
    }
    m_ended = true;
    return false;
  }

  GifCursor& m_in;
  uint8_t m_block[255];
  uint32_t m_length = 0, m_used = 0;
  uint32_t m_bits = 0, m_count = 0;
  bool m_ended = false;
};

// Where the decoded pixels go, row after row or pass after pass.
class Raster {
 public:
  Raster(uint32_t width, uint32_t height, bool interlaced, GifPixelSink& out) noexcept
      : m_width(width), m_height(height), m_interlaced(interlaced), m_out(out) {}

  void Put(uint8_t index) noexcept {
    if (m_width == 0 || m_rows >= m_height || m_row >= m_height) return;
    m_out.Put(m_column, m_row, index);
    if (++m_column < m_width) return;
    m_column = 0;
    ++m_rows;
    NextRow();
  }
  uint32_t nRowsWritten() const noexcept { return m_rows; }
  uint32_t nHeight() const noexcept { return m_height; }

 private:
  // The four interlace passes: (first row, step).
  static constexpr uint32_t kPassFirst[4] = {0, 4, 2, 1};
  static constexpr uint32_t kPassStep[4] = {8, 8, 4, 2};

  void NextRow() noexcept {
    if (!m_interlaced) {
      ++m_row;
      return;
    }
    m_row += kPassStep[m_pass];
    while (m_row >= m_height && m_pass < 3) m_row = kPassFirst[++m_pass];
  }

  uint32_t m_width, m_height;
  bool m_interlaced;
  GifPixelSink& m_out;
  uint32_t m_row = 0, m_column = 0, m_rows = 0, m_pass = 0;
};

class LzwDecoder {
 public:
  LzwDecoder(GifCursor& in, uint32_t minimumCodeSize, Raster& raster) noexcept
      : m_codes(in), m_raster(raster), m_minimumSize(minimumCodeSize), m_clear(1u << minimumCodeSize),
        m_end(m_clear + 1) {
    Clear();
  }

  LzwResult Decode() noexcept {
    bool cleared = false;
    for (;;) {
      const uint32_t code = m_codes.nNext(m_size, m_end);
      if (code == m_end) return LzwResult::kDone;
      if (code == m_clear) {
        Clear();
        cleared = true;
        continue;
      }
      if (!cleared) continue;  // leading codes before the first clear
      if (code > m_nextFree || (m_previous == kNoPrefix && code >= m_clear))
        // A code the table cannot hold yet ends the image.
        return m_raster.nRowsWritten() + 1 >= m_raster.nHeight() ? LzwResult::kDone : LzwResult::kFailed;
      Output(code);
    }
  }

 private:
  void Clear() noexcept {
    for (uint32_t i = 0; i < 256; ++i) m_table[i] = {uint8_t(i), kNoPrefix};
    m_size = m_minimumSize + 1;
    m_capacity = 1u << m_size;
    m_nextFree = m_clear + 2;
    m_previous = kNoPrefix;
  }

  // Writes the string of `code` (a code equal to the next free one: the
  // previous string and its first byte) and adds the entry it makes. A full
  // table takes no more entries: the codes go on at their largest size
  // until a clear code comes (encoders may defer it).
  void Output(uint32_t code) noexcept {
    if (m_previous == kNoPrefix) {
      m_raster.Put(m_table[code].suffix);
      m_previous = uint16_t(code);
      return;
    }
    const bool known = code < m_nextFree;
    const uint8_t first = Unwind(known ? code : m_previous);
    if (!known) {
      // The byte after the previous string comes out last: under the stack.
      std::memmove(m_stack + 1, m_stack, m_depth);
      m_stack[0] = first;
      ++m_depth;
    }
    while (m_depth > 0) m_raster.Put(m_stack[--m_depth]);
    if (m_nextFree < kTableSize) {
      m_table[m_nextFree++] = {first, m_previous};
      if (m_nextFree >= m_capacity && m_size < kLargestCodeSize) {
        ++m_size;
        m_capacity <<= 1;
      }
    }
    m_previous = uint16_t(code);
  }

  // Pushes the string of `code` last byte first; answers its first byte.
  uint8_t Unwind(uint32_t code) noexcept {
    // Prefixes are always older codes, so a chain is shorter than the table.
    for (;;) {
      m_stack[m_depth++] = m_table[code].suffix;
      if (m_table[code].prefix == kNoPrefix) return m_table[code].suffix;
      code = m_table[code].prefix;
    }
  }

  struct Entry {
    uint8_t suffix;
    uint16_t prefix;
  };

  CodeReader m_codes;
  Raster& m_raster;
  const uint32_t m_minimumSize, m_clear, m_end;
  Entry m_table[kTableSize] = {};
  // One more than the table: a string can be its longest chain plus a byte.
  uint8_t m_stack[kTableSize + 1];
  uint32_t m_depth = 0;
  uint32_t m_size = 0, m_capacity = 0, m_nextFree = 0;
  uint16_t m_previous = kNoPrefix;
};

}  // namespace

LzwResult DecodeLzw(GifCursor& in, uint32_t minimumCodeSize, uint32_t width, uint32_t height, bool interlaced,
                    GifPixelSink& sink) noexcept {
  Raster raster(width, height, interlaced, sink);
  LzwDecoder decoder(in, minimumCodeSize, raster);
  return decoder.Decode();
}

}  // namespace images
