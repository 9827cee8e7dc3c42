#pragma once
// Writing a sized block: a 32-bit size that counts itself, then the content.
#include <cstdint>

#include "common/binarystream/BinaryStream.h"

// Writes a sized block whose content the callable writes; answers whether
// the content was written.
template <class Content>
bool bWriteSizedBlock(CBinaryStream& stream, Content&& content) {
  const uint32_t block = stream.nBeginSizedBlock();
  const bool written = content();
  stream.nEndSizedBlock(block);
  return written;
}
