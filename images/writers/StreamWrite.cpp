/*
 * Hands the buffer to the stream in order, in pieces of at most 1 GiB, and stops at the first one
 * refused or cut short; a size of 0 succeeds without a call.
 */
#include "images/writers/StreamWrite.h"

#include <algorithm>

#include "common/streams/IXStream.h"

namespace images {

bool bWriteAll(IXStream& stream, const void* data, size_t size) noexcept {
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const uint32_t count = uint32_t(std::min<size_t>(size, 1u << 30));
    uint32_t written = 0;
    if (!stream.bWrite(bytes, count, &written) || written != count) return false;
    bytes += count;
    size -= count;
  }
  return true;
}

}  // namespace images
