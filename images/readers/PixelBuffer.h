#pragma once
// Buffer sizing shared by the picture readers.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace images {

// The most pixel bytes a reader accepts for one picture.
inline constexpr uint64_t kMaximumPixelBytes = 256u << 20;

// Sizes `buffer` to `bytes` zero bytes; false when memory runs out.
bool bResize(std::vector<uint8_t>& buffer, size_t bytes) noexcept;

}  // namespace images
