// The field group's record after the common part of the field: the child
// field list, then an optional extension: a marker, a version (1203
// written, 1201 to 1301 read), the length of the rest, the two texts, the
// scrollable flag, from 1202 the area's width and height, from 1203 the
// group mode.
#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/standard/fieldgroup/FieldGroupField.h"

bool CFieldGroupField::bWriteDescription(CBinaryStream& stream) noexcept {
  bool ok = bWriteCommonPart(stream) && WriteFieldList(stream) && stream.WriteInt32(kExtensionMarker) &&
            stream.WriteInt32(uint32_t(kExtensionVersion));
  const uint32_t start = stream.nPosition();
  ok = ok && stream.WriteInt32(0) && bWriteDescText(stream, firstText) && bWriteDescText(stream, secondText) &&
       bWriteInts(stream, {scrollable, areaWidth, areaHeight, groupMode});
  return ok && bEndSizedRecord(stream, start);
}

void CFieldGroupField::ReadDescription(CBinaryStream& stream) noexcept {
  ReadCommonPart(stream);
  if (bHasPendingError() || !ReadFieldList(stream)) return;
  const uint32_t at = stream.nPosition();
  if (at >= stream.nSize() || stream.nSize() - at < 4) return;
  if (stream.ReadInt32() != kExtensionMarker) {
    stream.bSetPosition(at);
    return;
  }
  ReadExtension(stream);
}

void CFieldGroupField::ReadExtension(CBinaryStream& stream) noexcept {
  int32_t version = 0;
  if (!bReadVersionOrSkip(stream, kOldestExtension, kNewestExtension, &version)) return;
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  bReadDescText(stream, firstText);
  bReadDescText(stream, secondText);
  scrollable = int32_t(stream.ReadInt32());
  if (version >= kWithAreaSize) {
    areaWidth = int32_t(stream.ReadInt32());
    areaHeight = int32_t(stream.ReadInt32());
    if (scrollable && areaWidth == -1 && areaHeight == -1) scrollable = 0;
  }
  if (version >= kWithGroupMode) groupMode = int32_t(stream.ReadInt32());
  if (stream.bReadPastEnd()) {
    SetPendingError(kErrRecordOverrun, stream.nSize() - start, length);
    return;
  }
  EndRecord(stream, start, length);
}
