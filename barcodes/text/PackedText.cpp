/*
 * Unpacks a byte string into code page 1252 text in a single pass. Run splits each byte pair into
 * three values, bTake reads a value as a set change, an escape or a character, and Emit stores and
 * counts the result. Finish terminates the output on every way out and decides whether it was cut.
 */
#include "barcodes/text/PackedText.h"

#include <string_view>

namespace {

// The four sets, in code page 1252.
constexpr std::string_view kSets[4] = {
    std::string_view("\t\n\r ,.ABCDEFGHIJKLMNOPQRSTUVWXYZ", 32),
    std::string_view(" ,abcdefghijklmnopqrstuvwxyz\xe0\xe8\xe9\xea", 32),
    std::string_view(" !\"%'(),.0123456789<>?Xcdfglpsux", 32),
    std::string_view("#$&*+-/:;=@[\\]^_{|}~\xa0\xb0\xe2\xe7\xeb\xee\xef\xf4\xf9\xfb\xfe\xff", 32),
};
// In the fourth set these two values are escapes, so the last two characters of that set are never
// looked up.
constexpr int32_t kEscapeByte = 38;
constexpr int32_t kEscapeBytes = 39;

class CUnpacker {
 public:
  CUnpacker(uint8_t* out, int32_t capacity, const uint8_t* packed, int32_t packedLength) noexcept
      : m_out(out), m_capacity(capacity), m_packed(packed), m_end(packedLength) {}

  int32_t Run() noexcept {
    while (m_position < m_end) {
      if (m_position + 1 < m_end) {
        const uint8_t b1 = m_packed[m_position], b2 = m_packed[m_position + 1];
        // Moves on before the values are taken, because an escape among them reads its raw bytes
        // from just after this pair.
        m_position += 2;
        if (b1 == 0 || b2 == 0) return Finish(kPackedZeroByte);
        // ABC in the first set has the values 14, 15 and 16, so v = 14 * 1600 + 15 * 40 + 16 =
        // 23016, packed as the bytes 91 and 67.
        const int32_t v = (b1 - 1) * 255 + (b2 - 1);
        const int32_t values[3] = {v / 1600, (v % 1600) / 40, v % 40};
        for (int32_t value : values)
          if (!bTake(value)) return Finish(kPackedOverrun);
      } else {
        // A lone last byte carries one value; a zero byte becomes -1 here, which bTake ignores.
        const int32_t value = m_packed[m_position++] - 1;
        if (!bTake(value)) return Finish(kPackedOverrun);
      }
    }
    return Finish(kPackedOk);
  }
  int32_t nProduced() const noexcept { return m_count; }

 private:
  void Emit(uint8_t byte) noexcept {
    // Counting goes on when the buffer is full, so the caller learns the full length.
    if (m_count < m_capacity - 1) m_out[m_count] = byte;
    ++m_count;
  }
  bool bTake(int32_t value) noexcept {
    if (value >= 0 && value <= 3) {
      // Holds for the next character or escape only, while 4 to 7 change the set until further
      // notice.
      m_once = value;
      return true;
    }
    if (value >= 4 && value <= 7) {
      m_set = value - 4;
      return true;
    }
    if (value < 8 || value > 39) return true;
    const int32_t set = m_once >= 0 ? m_once : m_set;
    m_once = -1;
    if (set == 3 && value == kEscapeByte) {
      if (m_position >= m_end) return false;
      Emit(m_packed[m_position++]);
      return true;
    }
    if (set == 3 && value == kEscapeBytes) {
      if (m_position >= m_end) return false;
      const int32_t n = m_packed[m_position++];
      // Tested before copying, so a run that is too long adds nothing.
      if (m_end - m_position < n) return false;
      for (int32_t i = 0; i < n; ++i) Emit(m_packed[m_position++]);
      return true;
    }
    Emit(uint8_t(kSets[set][size_t(value - 8)]));
    return true;
  }
  int32_t Finish(int32_t result) noexcept {
    if (m_capacity <= 0) return result == kPackedOk ? kPackedCut : result;
    const int32_t stored = m_count < m_capacity - 1 ? m_count : m_capacity - 1;
    m_out[stored] = 0;
    // With capacity 5, HELLO is stored as HELL and then shortened to HEL; four characters would
    // fit whole.
    if (result == kPackedOk && m_count >= m_capacity) {
      if (m_capacity >= 2) m_out[m_capacity - 2] = 0;  // the last stored character gives way
      return kPackedCut;
    }
    return result;
  }

  uint8_t* m_out;
  int32_t m_capacity;
  const uint8_t* m_packed;
  int32_t m_end;
  int32_t m_position = 0;
  int32_t m_count = 0;
  int32_t m_set = 0;
  int32_t m_once = -1;
};

}  // namespace

// After kPackedCut, *length + 1 is the capacity that holds the whole text. Bad arguments leave
// *length untouched.
int32_t nStringDeCompressText(uint8_t* out, int32_t* length, const uint8_t* packed, int32_t packedLength) noexcept {
  if (!out || !length || (!packed && packedLength > 0)) return kPackedZeroByte;
  CUnpacker unpacker(out, *length, packed, packedLength < 0 ? 0 : packedLength);
  const int32_t result = unpacker.Run();
  *length = unpacker.nProduced();
  return result;
}
