#pragma once
// The BMP writer: the 14-byte file header, then the packed bitmap as it
// stands (header, colour table, rows).
#include <cstddef>
#include <cstdint>

class IXStream;

namespace images {

// 1, 4, 8, 24 and 32 bits per pixel; false for another depth, a damaged
// bitmap, or a write or flush that fails.
bool bWriteBmp(const uint8_t* dib, size_t size, IXStream& stream) noexcept;

}  // namespace images
