#include "controls/appearance/descriptions/StyleDesc.h"

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

namespace {
constexpr int32_t kVersionNumber = 7000;  // the number from after this one
constexpr int32_t kVersionTail = 7002;
constexpr int32_t kVersionFirstReserved = 7002;
constexpr int32_t kVersionSecondReserved = 7004;
}  // namespace

bool CStyleDesc::bWrite(CBinaryStream& stream) noexcept {
  return stream.WriteInt32(uint32_t(kVersionWritten)) && bWriteDescText(stream, pszName) && Frame.bWrite(stream) &&
         stream.WriteInt32(uint32_t(nNumber)) && stream.WriteInt32(kTailLength) && stream.WriteInt32(0) &&
         stream.WriteInt32(0);
}

void CStyleDesc::Read(CBinaryStream& stream) noexcept {
  const uint32_t start = stream.nPosition();
  int32_t version = int32_t(stream.ReadInt32());
  if (stream.bReadPastEnd()) return;
  if (version > kLastVersioned || version < kOldestVersion) {
    stream.bSetPosition(start);
    version = kOldestVersion;
  }
  if (version >= kFirstRefused) {
    SetPendingError(kErrDescriptionTooNew, kDescriptionModuleName, kDescriptionModuleNumber);
    return;
  }
  nVersionRead = version;
  bReadDescText(stream, pszName);
  Frame.Read(stream);
  if (version > kVersionNumber) nNumber = int32_t(stream.ReadInt32());
  const uint32_t tail = stream.nPosition();
  uint32_t length = 0;
  if (version >= kVersionTail) length = stream.ReadInt32();
  if (version > kVersionFirstReserved) stream.ReadInt32();
  if (version > kVersionSecondReserved) stream.ReadInt32();
  if (length) EndRecord(stream, tail, length);
}

bool CImagePairStyleDesc::bWrite(CBinaryStream& stream) noexcept {
  return CStyleDesc::bWrite(stream) && FirstImage.bWrite(stream) && ImageFrame.bWrite(stream) &&
         SecondImage.bWrite(stream) && stream.WriteInt32(nWord);
}

void CImagePairStyleDesc::Read(CBinaryStream& stream) noexcept {
  CStyleDesc::Read(stream);
  FirstImage.Read(stream);
  ImageFrame.Read(stream);
  SecondImage.Read(stream);
  nWord = stream.ReadInt32();
}
