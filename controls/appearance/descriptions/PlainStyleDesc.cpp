#include "controls/appearance/descriptions/PlainStyleDesc.h"

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

bool CPlainStyleDesc::bWrite(CBinaryStream& stream) noexcept {
  return stream.WriteInt32(uint32_t(kRecordVersion)) && CStyleDesc::bWrite(stream) && stream.WriteInt32(0);
}

void CPlainStyleDesc::Read(CBinaryStream& stream) noexcept {
  const bool versioned = bTakeWord(stream, uint32_t(kRecordVersion));
  CStyleDesc::Read(stream);
  if (versioned) stream.ReadInt32();
}
