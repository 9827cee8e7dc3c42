#pragma once
// Buffer sizing shared by the picture readers.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace images {

// The most pixel bytes made for one picture when its rows are expanded (the
// PNG reader, drawing); the BMP reader keeps the file's rows, bounded by the
// bytes it is given.
inline constexpr uint64_t kMaximumPixelBytes = 256u << 20;

// Sizes `buffer` to `bytes` zero bytes; false when memory runs out.
bool bResize(std::vector<uint8_t>& buffer, size_t bytes) noexcept;

}  // namespace images
