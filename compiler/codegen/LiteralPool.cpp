#include "compiler/codegen/LiteralPool.h"

#include <cstring>

#include "common/bytebuffer/LittleEndian.h"
#include "compiler/codebuffers/CompilerWorkBuffers.h"

namespace {

constexpr uint32_t kHeaderBytes = 8;
constexpr uint32_t kLengthMask = 0x00ffffff;

uint32_t nPadded(uint32_t length) noexcept { return (length + 3) & ~3u; }

}  // namespace

uint32_t nAddLiteral(CompilerWorkBuffers& buffers, const void* bytes, uint32_t kindFlags, uint32_t length,
                     uint32_t reference) noexcept {
  CGrowBuffer& pool = buffers.literals;
  // The pool is this compilation's own block: an entry's link is rewritten
  // in place.
  uint8_t* data = const_cast<uint8_t*>(pool.pData());
  for (uint32_t at = 0; at + kHeaderBytes <= pool.nLength();) {
    const uint32_t entryLength = LoadU32(data + at) & kLengthMask;
    if (at + kHeaderBytes + entryLength > pool.nLength()) break;
    if (entryLength == length && std::memcmp(data + at + kHeaderBytes, bytes, length) == 0) {
      const uint32_t previous = LoadU32(data + at + 4);
      StoreU32(data + at + 4, reference);
      return previous;
    }
    at += kHeaderBytes + nPadded(entryLength);
  }
  // The whole entry, and the buffer's spare byte, must fit before any of it
  // is written.
  const uint32_t entryBytes = kHeaderBytes + nPadded(length);
  if (pool.nCapacity() <= pool.nLength() + entryBytes && !pool.bGrow(pool.nLength() + entryBytes + 1)) return 0;
  pool.AppendInt32((length & kLengthMask) | (kindFlags & ~kLengthMask));
  pool.AppendInt32(reference);
  pool.Append(bytes, length);
  const uint8_t zeros[3] = {};
  pool.Append(zeros, nPadded(length) - length);
  return 0;
}
