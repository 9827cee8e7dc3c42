#include "controls/appearance/descriptions/PlainStyleDesc.h"

#include "common/binarystream/BinaryStream.h"

bool CPlainStyleDesc::bWrite(CBinaryStream& stream) noexcept {
  return stream.WriteInt32(uint32_t(kRecordVersion)) && CStyleDesc::bWrite(stream) && stream.WriteInt32(0);
}

void CPlainStyleDesc::Read(CBinaryStream& stream) noexcept {
  const uint32_t start = stream.nPosition();
  const bool versioned = int32_t(stream.ReadInt32()) == kRecordVersion && !stream.bReadPastEnd();
  if (!versioned) stream.bSetPosition(start);
  CStyleDesc::Read(stream);
  if (versioned) stream.ReadInt32();
}
