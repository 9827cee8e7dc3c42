/*
 * Writes and reads the eight-byte head of a tagged block, the count first and then the tag.
 */
#include "compiler/codegen/TaggedBlocks.h"

#include "common/binarystream/BinaryStream.h"

namespace {

constexpr uint32_t kHeadBytes = 8;

}  // namespace

void BeginTaggedBlock(TaggedBlockWriter& writer, CBinaryStream& stream, uint32_t tag) noexcept {
  writer.stream = &stream;
  writer.start = stream.nBeginSizedBlock();
  stream.WriteInt32(tag);
}

bool OpenTaggedBlock(TaggedBlockReader& reader, CBinaryStream& stream) noexcept {
  // A truncated buffer is damaged: it is reported, never read past.
  const uint32_t at = stream.nPosition();
  // The first test keeps the unsigned subtraction from wrapping when the cursor lies past the end.
  if (stream.nSize() < at || stream.nSize() - at < kHeadBytes) return false;
  uint32_t count = 0;
  const int64_t end = stream.nReadInt32Checked(&count);
  // A count below 8 could not even cover its own head; the cursor goes back to where it was.
  if (end < 0 || count < kHeadBytes) {
    stream.bSetPosition(at);
    return false;
  }
  reader.stream = &stream;
  reader.end = uint32_t(end);
  reader.tag = stream.ReadInt32();
  return true;
}
