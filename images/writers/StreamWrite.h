#pragma once
// Whole writes to a component stream, shared by the picture writers.
#include <cstddef>
#include <cstdint>

class IXStream;

namespace images {

// Writes every byte, in pieces small enough for the stream's 32-bit count;
// false on a failed or short write.
bool bWriteAll(IXStream& stream, const void* data, size_t size) noexcept;

}  // namespace images
