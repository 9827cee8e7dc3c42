#pragma once
// Buffer sizing and the pixel header shared by the picture readers.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace images {

// What a picture's header tells without decoding its pixels.
struct HeaderSize {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bits = 0;  // bits per pixel of the picture a full read gives
};

// The most pixel bytes made for one picture when its rows are expanded (the
// PNG reader, drawing); the BMP reader keeps the file's rows, bounded by the
// bytes it is given.
inline constexpr uint64_t kMaximumPixelBytes = 256u << 20;

// Sizes `buffer` to `bytes` zero bytes; false when memory runs out.
bool bResize(std::vector<uint8_t>& buffer, size_t bytes) noexcept;

// The 40-byte header of uncompressed bottom-up rows, followed by
// `tableBytes` zero bytes for its colour table; empty when memory runs out.
std::vector<uint8_t> DibHeader(uint32_t width, uint32_t height, uint16_t bits, size_t imageBytes,
                               size_t tableBytes = 0) noexcept;

}  // namespace images
