// The splitter's part of the window description, after the common part: a
// first word that is either the direction of an old description (0 or 1,
// nothing follows) or a version from 800 to 900, then the direction, a
// block length, the two limit settings, the save-position flag, the image
// name and its display settings, as the version has them.
#include "common/binarystream/BinaryStream.h"
#include "controls/lists/splitter/SavedPositionField28.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

namespace {

constexpr int32_t kWithBlock = 801, kWithLimits = 802, kWithSavePosition = 803, kWithImage = 804;

}  // namespace

bool CSavedPositionField28::bWriteDescription(CBinaryStream& stream) noexcept {
  bool ok = bWriteCommonPart(stream) && bWriteInts(stream, {kWrittenVersion, vertical});
  const uint32_t start = stream.nPosition();
  ok = bWriteInts(stream, {0, smallestSetting, largestSetting, savePosition}) && ok;
  ok = bWriteDescText(stream, imageName) && imageSettings.bWrite(stream) && ok;
  return ok && bEndSizedRecord(stream, start);
}

void CSavedPositionField28::ReadDescription(CBinaryStream& stream) noexcept {
  ReadCommonPart(stream);
  if (bHasPendingError()) return;
  const int32_t first = ReadInt(stream);
  if (first == 0 || first == 1) {
    vertical = first;
  } else if (first >= kOldestVersion && first <= kNewestVersion) {
    ReadOwnPart(stream, first);
  } else {
    SetPendingError(first > kOldestVersion ? kErrDescriptionTooNew : kErrDescriptionTooOld, kDescriptionModuleName,
                    kDescriptionModuleNumber);
    return;
  }
  if (stream.bReadPastEnd() && !bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nSize(), 0);
}

// A versioned description also takes back the focus the common part gave.
void CSavedPositionField28::ReadOwnPart(CBinaryStream& stream, int32_t version) noexcept {
  vertical = ReadInt(stream);
  uint32_t start = 0, length = 0;
  if (version >= kWithBlock) {
    start = stream.nPosition();
    length = stream.ReadInt32();
  }
  if (version >= kWithLimits) {
    smallestSetting = ReadInt(stream);
    largestSetting = ReadInt(stream);
  }
  if (version >= kWithSavePosition) savePosition = ReadInt(stream);
  if (version >= kWithImage) {
    bReadDescText(stream, imageName);
    imageSettings.Read(stream);
  }
  if (!stream.bReadPastEnd() && length) EndRecord(stream, start, length);
  bTabStop = 0;
}
