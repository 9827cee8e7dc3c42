#pragma once
// Byte reading and buffer sizing shared by the picture readers.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace images {

// The most pixel bytes a reader accepts for one picture.
inline constexpr uint64_t kMaximumPixelBytes = 256u << 20;

inline uint16_t ReadU16(const uint8_t* p) noexcept { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t ReadU32(const uint8_t* p) noexcept {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Sizes `buffer` to `bytes` zero bytes; false when memory runs out.
bool bResize(std::vector<uint8_t>& buffer, size_t bytes) noexcept;

}  // namespace images
