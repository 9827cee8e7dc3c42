/*
 * Turns a packed bitmap into an indexed picture and streams it as a GIF. An 8-bit bitmap keeps its
 * own table and indexes, while one of 24 or 32 bits goes through QuantizeDib and is parsed again
 * as an 8-bit bitmap. The header, colour table and image descriptor are gathered in memory and
 * written at once; LzwCoder then sends the pixels through a small block buffer. A failed write is
 * remembered by the coder and ends the job with false.
 */
#include "images/writers/GifWriter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "common/streams/IXStream.h"
#include "images/writers/ColourQuantizer.h"
#include "images/writers/PackedDib.h"
#include "images/writers/StreamWrite.h"

namespace images {
namespace {

constexpr int32_t kHashSlots = 5003;
constexpr int32_t kMaximumBits = 12;
constexpr int32_t kLastCode = 4095;
constexpr size_t kSubBlock = 255;

struct Rgb {
  uint8_t red, green, blue;
  bool operator==(const Rgb& o) const { return red == o.red && green == o.green && blue == o.blue; }
};

// An 8-bit picture: its indexes row by row from the top, and its table.
struct Indexed {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;
  std::vector<Rgb> table;
};

bool bFromEightBits(const PackedDib& dib, Indexed& out) {
  out.width = dib.width;
  out.height = dib.height;
  const uint32_t entries = dib.tableBytes / 4;
  for (uint32_t i = 0; i < entries; ++i)
    out.table.push_back({dib.table[4 * i + 2], dib.table[4 * i + 1], dib.table[4 * i]});
  if (out.table.empty()) return false;
  out.pixels.reserve(size_t(dib.width) * size_t(dib.height));
  for (int32_t y = 0; y < dib.height; ++y) {
    const uint8_t* row = dib.Row(y);
    for (int32_t x = 0; x < dib.width; ++x) {
      // An index past the table shows its first colour.
      out.pixels.push_back(row[x] < out.table.size() ? row[x] : 0);
    }
  }
  return true;
}

// The LZW coder: codes of minimum + 1 bits growing to 12, a clear code
// when the table is full, output in sub-blocks of 255 bytes.
class LzwCoder {
 public:
  LzwCoder(IXStream& stream, int32_t minimum) : m_stream(stream), m_minimum(minimum) {
    m_clear = 1 << minimum;
    m_end = m_clear + 1;
    Reset();
  }

  // Extends the current string, held as the code `prefix`, for as long as string plus next pixel
  // is already in the table. Otherwise it sends the prefix, stores the longer string under the
  // next code and starts again from that pixel. Bits and table carry over between calls, so one
  // coder serves one picture.
  bool bEncode(const std::vector<uint8_t>& pixels) {
    Put(m_clear);
    if (!pixels.empty()) {
      int32_t prefix = pixels[0];
      for (size_t i = 1; i < pixels.size() && m_ok; ++i) {
        const uint8_t c = pixels[i];
        // The largest sum is 4095 + 255 * 16 = 8175, so a single subtraction brings the slot into
        // range.
        int32_t slot = prefix + (int32_t(c) << 4);
        if (slot >= kHashSlots) slot -= kHashSlots;
        const int32_t step = slot == 0 ? 1 : kHashSlots - slot;
        bool found = false;
        // Code 0 marks an empty slot, since stored codes start at clear + 2. The table is emptied
        // before 4096 codes are exceeded, so free slots remain among the 5003; that size is prime,
        // so a fixed step reaches one of them.
        while (m_codes[size_t(slot)] != 0) {
          if (m_prefixes[size_t(slot)] == prefix && m_bytes[size_t(slot)] == c) {
            prefix = m_codes[size_t(slot)];
            found = true;
            break;
          }
          slot -= step;
          if (slot < 0) slot += kHashSlots;
        }
        if (found) continue;
        Put(prefix);
        // With the codes used up, the new string is not stored. The clear code must go out before
        // Reset, at the old width, because the reader changes width only after reading it.
        if (m_next > kLastCode) {
          Put(m_clear);
          Reset();
        } else {
          m_codes[size_t(slot)] = uint16_t(m_next++);
          m_prefixes[size_t(slot)] = uint16_t(prefix);
          m_bytes[size_t(slot)] = c;
        }
        prefix = c;
      }
      Put(prefix);
    }
    Put(m_end);
    if (m_bitCount > 0) Byte(uint8_t(m_bits));
    // A block that was just filled has already been flushed; writing an empty one would put a zero
    // length byte in the stream, which a GIF reader takes as the end of the data.
    if (!m_block.empty()) Flush();
    return m_ok;
  }

 private:
  void Reset() {
    std::fill(m_codes.begin(), m_codes.end(), 0);
    m_size = m_minimum + 1;
    m_largest = (1 << m_size) - 1;
    m_next = m_clear + 2;
  }
  // Packs codes low bits first. At most 7 bits wait between calls, so a 12-bit code always fits in
  // the 32-bit store.
  void Put(int32_t code) {
    m_bits |= uint32_t(code) << m_bitCount;
    m_bitCount += m_size;
    while (m_bitCount >= 8) {
      Byte(uint8_t(m_bits));
      m_bits >>= 8;
      m_bitCount -= 8;
    }
    // The width grows after a code is sent, not before, to stay in step with a reader whose table
    // is one entry behind. With minimum 8, once m_next is 512 the next code still takes 9 bits and
    // the one after it 10.
    if (m_largest < m_next && m_size < kMaximumBits) {
      ++m_size;
      m_largest = m_size == kMaximumBits ? kLastCode + 1 : (1 << m_size) - 1;
    }
  }
  void Byte(uint8_t byte) {
    m_block.push_back(byte);
    if (m_block.size() == kSubBlock) Flush();
  }
  // Each sub-block write is checked: a failed one fails the file.
  void Flush() {
    // The length byte comes first, and 255 is the most it can hold. Once m_ok is false, later
    // blocks are dropped without a write.
    const uint8_t count = uint8_t(m_block.size());
    m_ok = m_ok && bWriteAll(m_stream, &count, 1) && bWriteAll(m_stream, m_block.data(), m_block.size());
    m_block.clear();
  }

  IXStream& m_stream;
  int32_t m_minimum, m_clear = 0, m_end = 0, m_size = 0, m_largest = 0, m_next = 0;
  uint32_t m_bits = 0;
  int32_t m_bitCount = 0;
  std::vector<uint16_t> m_codes = std::vector<uint16_t>(kHashSlots);
  std::vector<uint16_t> m_prefixes = std::vector<uint16_t>(kHashSlots);
  std::vector<uint8_t> m_bytes = std::vector<uint8_t>(kHashSlots);
  std::vector<uint8_t> m_block;
  bool m_ok = true;
};

// The first table entry of the colour (red in the low byte): exact, or
// the nearest by the sum of channel differences; -1 when none.
int32_t nTransparentIndex(const std::vector<Rgb>& table, uint32_t colour, bool nearest) {
  const Rgb wanted{uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16)};
  int32_t best = -1, bestDistance = INT32_MAX;
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i] == wanted) return int32_t(i);
    const int32_t distance = std::abs(table[i].red - wanted.red) + std::abs(table[i].green - wanted.green) +
                             std::abs(table[i].blue - wanted.blue);
    if (nearest && distance < bestDistance) {
      best = int32_t(i);
      bestDistance = distance;
    }
  }
  return best;
}

void PutWord(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

bool bWrite(const Indexed& picture, IXStream& stream, const GifOptions& options) {
  const int32_t transparent =
      options.transparent ? nTransparentIndex(picture.table, options.transparentColour, options.nearestTransparent)
                          : -1;
  // Finds the smallest power of two that holds the table, as GIF stores only such sizes: 200
  // colours give b = 8, and the 56 entries left over are written black.
  int32_t b = 1;
  while ((size_t(1) << b) < picture.table.size()) ++b;
  std::vector<uint8_t> head;
  const char* signature = options.transparent ? "GIF89a" : "GIF87a";
  head.insert(head.end(), signature, signature + 6);
  PutWord(head, uint32_t(picture.width));
  PutWord(head, uint32_t(picture.height));
  head.insert(head.end(), {uint8_t(0x80 | (b - 1) << 4 | (b - 1)), 0, 0});
  for (size_t i = 0; i < (size_t(1) << b); ++i) {
    const Rgb colour = i < picture.table.size() ? picture.table[i] : Rgb{0, 0, 0};
    head.insert(head.end(), {colour.red, colour.green, colour.blue});
  }
  if (transparent >= 0) head.insert(head.end(), {0x21, 0xF9, 4, 1, 0, 0, uint8_t(transparent), 0});
  head.push_back(0x2C);
  PutWord(head, 0);
  PutWord(head, 0);
  PutWord(head, uint32_t(picture.width));
  PutWord(head, uint32_t(picture.height));
  head.push_back(0);
  // GIF allows no LZW minimum below 2, so a two-colour table with b = 1 still uses 2.
  const int32_t minimum = std::max(2, b);
  head.push_back(uint8_t(minimum));
  if (!bWriteAll(stream, head.data(), head.size())) return false;
  LzwCoder coder(stream, minimum);
  static const uint8_t kEnd[2] = {0x00, 0x3B};
  return coder.bEncode(picture.pixels) && bWriteAll(stream, kEnd, 2) && stream.bFlush();
}

}  // namespace

bool bWriteGif(const uint8_t* dib, size_t size, IXStream& stream, const GifOptions& options) noexcept {
  PackedDib layout;
  // GIF sides are 16-bit words; PutWord would cut a larger one down to its low two bytes.
  if (!bParsePackedDib(dib, size, layout) || layout.width > 0xFFFF || layout.height > 0xFFFF) return false;
  const uint32_t colours = options.colours >= 8 && options.colours <= 256 ? options.colours : 256;
  try {
    Indexed picture;
    if (layout.bits == 8) {
      if (!bFromEightBits(layout, picture)) return false;
    } else if (layout.bits == 24 || layout.bits == 32) {
      const std::vector<uint8_t> reduced = QuantizeDib(dib, size, colours, options.transparentColour);
      PackedDib indexed;
      // An empty result from QuantizeDib has size 0 and is refused by the parser, so its failure
      // needs no test of its own.
      if (!bParsePackedDib(reduced.data(), reduced.size(), indexed) || !bFromEightBits(indexed, picture)) return false;
    } else {
      return false;
    }
    return bWrite(picture, stream, options);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace images
