/*
 * Serialises the values of numbered items into one sized block by acting as the visitor of an
 * enumeration. The count and the highest number stand first in the block but are known only after
 * the walk, so their places are reserved and patched afterwards. Each item is fetched through the
 * reader and becomes a sized record nested in the block.
 */
#include "vm/code/project/ItemImage.h"

#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "common/values/CTypedValue.h"

namespace {

class CItemWriter : public IItemVisitor {
 public:
  CItemWriter(CBinaryStream& stream, const ItemReader& reader) : m_stream(stream), m_reader(reader) {}

  int32_t nWriteItem(uint16_t item) noexcept override {
    CTypedValue value;
    const int32_t answer = m_reader(item, value);
    if (answer == 2) return 1;
    if (answer != 0) return 0;
    // The record is opened only after the reader has answered 0, so a passed-over item leaves no
    // empty record.
    const uint32_t block = m_stream.nBeginSizedBlock();
    m_stream.WriteInt16(item);
    value.WriteToStream(m_stream);
    m_stream.nEndSizedBlock(block);
    ++count;
    // Compared as signed, so item 0 replaces the starting -1; items 3, 9 and 5 end with count 3
    // and highest 9.
    if (static_cast<int32_t>(item) > highest) highest = item;
    return 0;
  }

  uint32_t count = 0;
  int32_t highest = -1;

 private:
  CBinaryStream& m_stream;
  const ItemReader& m_reader;
};

void PatchU32(CBinaryStream& stream, uint32_t offset, uint32_t value) {
  uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                      static_cast<uint8_t>(value >> 24)};
  std::memcpy(stream.pData() + offset, bytes, 4);
}

}  // namespace

bool bWriteItemImage(CBinaryStream& stream, uint32_t kind, IItemEnumeration& items, const ItemReader& reader) {
  const uint32_t block = stream.nBeginSizedBlock();
  const uint32_t counts = stream.nPosition();
  stream.WriteInt32(0);
  stream.WriteInt32(0xFFFFFFFFu);
  CItemWriter writer(stream, reader);
  const bool ran = items.bEnumerate(kind, writer);
  // Addressed by offset: the buffer may have moved while it grew.
  PatchU32(stream, counts, writer.count);
  PatchU32(stream, counts + 4, static_cast<uint32_t>(writer.highest));
  stream.nEndSizedBlock(block);
  return ran;
}
