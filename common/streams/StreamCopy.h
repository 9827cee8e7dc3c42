#pragma once
// Copies count bytes (negative: up to the end) from the source's position to
// the target, in 64 KB blocks; a block longer than what remains is cut and
// the source moved back over the excess. Works on any pair of stream-like
// objects (IXStream, CStreamProxy).
#include <cstdint>
#include <memory>
#include <new>

#include "common/streams/IXStream.h"

inline constexpr uint32_t kCopyBlockSize = 64 * 1024;

template <class Source, class Target>
bool bCopyStreamRange(Source& source, Target& target, int64_t count) noexcept {
  if (count < 0) {
    int64_t length = source.nGetLength();
    if (length < 0) return false;
    count = length - source.nGetPosition();
  }
  if (count <= 0) return true;
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[kCopyBlockSize]);
  if (!block) return false;
  while (count > 0) {
    uint32_t got = 0;
    if (!source.bRead(block.get(), kCopyBlockSize, &got)) return false;
    uint32_t take = got;
    if (take > count) {
      take = static_cast<uint32_t>(count);
      if (!source.bSeek(-static_cast<int64_t>(got - take), kSeekCurrent)) return false;
    }
    if (take != 0 && !target.bWrite(block.get(), take, nullptr)) return false;
    count -= take;
    if (got < kCopyBlockSize) return true;  // end of the source
  }
  return true;
}
