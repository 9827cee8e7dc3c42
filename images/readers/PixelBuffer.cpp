/*
 * Allocation failures become return values here, so the noexcept readers can report them without
 * an exception escaping.
 */
#include "images/readers/PixelBuffer.h"

#include <cstring>
#include <new>

#include "platform/gdi/Records.h"

namespace images {

bool bResize(std::vector<uint8_t>& buffer, size_t bytes) noexcept {
  try {
    // Old contents are overwritten too, so a reused buffer starts out all zero.
    buffer.assign(bytes, 0);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

std::vector<uint8_t> DibHeader(uint32_t width, uint32_t height, uint16_t bits, size_t imageBytes,
                               size_t tableBytes) noexcept {
  platform::gdi::BitmapInfoHeader header{};
  header.size = sizeof header;
  header.width = int32_t(width);
  header.height = int32_t(height);
  header.planes = 1;
  header.bitCount = bits;
  header.compression = platform::gdi::BI_RGB;
  header.sizeImage = uint32_t(imageBytes);
  std::vector<uint8_t> info;
  // When sizing fails the copy is skipped and the empty vector itself tells the caller.
  if (bResize(info, sizeof header + tableBytes)) std::memcpy(info.data(), &header, sizeof header);
  return info;
}

}  // namespace images
