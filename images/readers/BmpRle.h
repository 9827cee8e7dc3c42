#pragma once
// The run-length encodings of BMP pictures (8 bits and 4 bits a pixel),
// decoded into uncompressed bottom-up rows.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace images {

inline constexpr uint32_t kCompressionRle8 = 1;
inline constexpr uint32_t kCompressionRle4 = 2;

// Fills `rows` (height rows of rowBytes, zero first, the bottom row first):
// runs, row ends, the picture's end, moves and literal runs. False when a
// pixel would land at or past the last row, or past the row (RLE8) or the
// width (RLE4); the data simply ending ends the picture.
bool bDecodeRle(const uint8_t* data, size_t size, bool fourBits, uint32_t width, uint32_t height, size_t rowBytes,
                std::vector<uint8_t>& rows) noexcept;

}  // namespace images
