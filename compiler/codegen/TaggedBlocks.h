#pragma once
// Tagged sized blocks: nested descriptions written into a byte stream, each
// led by its byte count (the count word included) and a 32-bit tag, so a
// reader can recognise a block and skip what it does not understand.
#include <cstdint>

class CBinaryStream;

struct TaggedBlockWriter {
  CBinaryStream* stream = nullptr;
  uint32_t start = 0;  // the block's first byte in the stream
};

struct TaggedBlockReader {
  CBinaryStream* stream = nullptr;
  uint32_t end = 0;  // the byte after the block's last
  uint32_t tag = 0;
};

// Writes the size placeholder and the tag; the writer then writes the
// payload and completes the block with CBinaryStream::nEndSizedBlock
// (stream, start).
void BeginTaggedBlock(TaggedBlockWriter& writer, CBinaryStream& stream, uint32_t tag) noexcept;
// Reads the count and the tag at the cursor; false (nothing kept) when
// fewer than 8 bytes are left or the block would end beyond the data.
bool OpenTaggedBlock(TaggedBlockReader& reader, CBinaryStream& stream) noexcept;
