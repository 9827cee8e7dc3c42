#include "images/readers/PixelBuffer.h"

#include <new>

namespace images {

bool bResize(std::vector<uint8_t>& buffer, size_t bytes) noexcept {
  try {
    buffer.assign(bytes, 0);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace images
