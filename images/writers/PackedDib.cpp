/*
 * Checks a packed bitmap's header and works out where its table and rows lie. The result is filled
 * in only after the last check, so a refused bitmap leaves it untouched. Its pointers lead into
 * the caller's bytes, which must outlive it.
 */
#include "images/writers/PackedDib.h"

#include <cstring>

namespace images {
namespace {

constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kLargestHeaderBytes = 124;
constexpr uint32_t kCompressionNone = 0;
constexpr uint64_t kMaximumSide = 1u << 16;

uint32_t U32(const uint8_t* p) {
  uint32_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

uint16_t U16(const uint8_t* p) {
  uint16_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

}  // namespace

// The sum is taken before the mask: 5 pixels of 24 bits need 15 bytes, and 18 with its low two
// bits cleared is 16.
uint64_t nDibRowBytes(uint64_t width, uint32_t bits) noexcept { return (width * bits + 7) / 8 + 3 & ~uint64_t(3); }

bool bParsePackedDib(const uint8_t* data, size_t size, PackedDib& dib) noexcept {
  if (!data || size < kInfoHeaderBytes) return false;
  const uint32_t headerBytes = U32(data);
  if (headerBytes < kInfoHeaderBytes || headerBytes > kLargestHeaderBytes || headerBytes > size) return false;
  const int32_t width = int32_t(U32(data + 4));
  const int32_t height = int32_t(U32(data + 8));
  const uint16_t bits = U16(data + 14);
  const uint32_t used = U32(data + 32);
  if (U32(data + 16) != kCompressionNone) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  // Widened before negating, because the lowest 32-bit height has no positive counterpart.
  const uint64_t rows = height < 0 ? uint64_t(-int64_t(height)) : uint64_t(height);
  if (width <= 0 || rows == 0 || uint64_t(width) > kMaximumSide || rows > kMaximumSide) return false;
  // A used count of 0 means a full table: 1024 bytes at 8 bits, where a count of 16 gives 64 and
  // 300 is refused.
  uint64_t tableBytes = bits <= 8 ? (used != 0 ? uint64_t(used) * 4 : (uint64_t(1) << bits) * 4) : 0;
  if (bits <= 8 && tableBytes > (uint64_t(1) << bits) * 4) return false;
  const uint64_t rowBytes = nDibRowBytes(uint64_t(width), bits);
  if (uint64_t(headerBytes) + tableBytes + rowBytes * rows > size) return false;
  dib.width = width;
  dib.height = int32_t(rows);
  dib.bottomUp = height > 0;
  dib.bits = bits;
  dib.headerBytes = headerBytes;
  dib.tableBytes = uint32_t(tableBytes);
  dib.rowBytes = uint32_t(rowBytes);
  dib.table = data + headerBytes;
  dib.rows = data + headerBytes + tableBytes;
  return true;
}

}  // namespace images
