// The shape's record after the common part of the field: the kind, values
// 1 to 7, then a sized block (length, version, option) that later versions
// may extend.
#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/standard/shape/ShapeField.h"

namespace {

// Value 8 is kept in the value text only.
constexpr int32_t kStoredValues = 7;

}  // namespace

bool CShapeField::bWriteDescription(CBinaryStream& stream) noexcept {
  if (!bWriteCommonPart(stream)) return false;
  bool ok = stream.WriteInt32(uint32_t(nKind));
  for (int32_t i = 0; i < kStoredValues; ++i) ok = stream.WriteInt32(uint32_t(nValues[i])) && ok;
  const uint32_t start = stream.nPosition();
  ok = bWriteInts(stream, {0, kWrittenVersion, nOption}) && ok;
  return ok && bEndSizedRecord(stream, start);
}

void CShapeField::ReadDescription(CBinaryStream& stream) noexcept {
  ReadCommonPart(stream);
  if (bHasPendingError()) return;
  nKind = ReadInt(stream);
  for (int32_t i = 0; i < kStoredValues; ++i) nValues[i] = ReadInt(stream);
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  if (length != 0 && !stream.bReadPastEnd()) {
    const int32_t version = ReadInt(stream);
    if (version < kOldestVersion) {
      stream.bSetPosition(stream.nPosition() - 4);
    } else if (version > kNewestVersion) {
      SetPendingError(kErrDescriptionTooNew, kDescriptionModuleName, kDescriptionModuleNumber);
    } else {
      nOption = ReadInt(stream);
      EndRecord(stream, start, length);
    }
  }
  if (stream.bReadPastEnd() && !bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nSize(), 0);
}
