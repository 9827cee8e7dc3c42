// The slider's record after the common part of the field: a version, the
// bounds, direction, step and side words, the picture names, the thumb
// mode, the repeat settings and thumb kind, then from version 3 a sized
// sub-record.
#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/standard/slider/SliderField.h"

namespace {

constexpr int32_t kWithOwnAppearances = 1, kWithSubRecord = 3, kWithExtraWord = 4, kWithWord18 = 5,
                  kWithThumbOffset = 6;
constexpr int32_t kUnset = -1;

}  // namespace

bool CSliderField::bWriteDescription(CBinaryStream& stream) noexcept {
  if (!bWriteCommonPart(stream)) return false;
  bool ok = true;
  for (int32_t word : {kWrittenVersion, maximum, minimum, vertical, step, sideWord1, sideWord2})
    ok = stream.WriteInt32(uint32_t(word)) && ok;
  ok = bWriteDescText(stream, trackPicture) && stream.WriteInt32(uint32_t(word10)) && ok;
  ok = bWriteDescText(stream, thumbPicture) && ok;
  for (int32_t word : {thumbMode, repeatDelaySetting, repeatIntervalSetting, thumbKind})
    ok = stream.WriteInt32(uint32_t(word)) && ok;
  const uint32_t start = stream.nPosition();
  for (int32_t word : {0, extraWord, word18, thumbOffset}) ok = stream.WriteInt32(uint32_t(word)) && ok;
  return ok && bEndSizedRecord(stream, start);
}

void CSliderField::ReadDescription(CBinaryStream& stream) noexcept {
  ReadCommonPart(stream);
  if (bHasPendingError()) return;
  ReadOwnRecord(stream);
  if (stream.bReadPastEnd() && !bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nSize(), 0);
}

// A version outside the range leaves its error pending and the rest is
// read all the same; version 1's own appearance parts are not read.
void CSliderField::ReadOwnRecord(CBinaryStream& stream) noexcept {
  int32_t version = 0;
  bReadVersion(stream, kOldestVersion, kNewestVersion, &version);
  int32_t words[6] = {};
  for (int32_t& word : words) word = int32_t(stream.ReadInt32());
  maximum = words[0], minimum = words[1], vertical = words[2], step = words[3];
  sideWord1 = words[4], sideWord2 = words[5];
  if (version == kWithOwnAppearances) {
    if (!bHasPendingError()) SetPendingError(kErrDescriptionTooOld, kDescriptionModuleName, kDescriptionModuleNumber);
    stream.bSetPosition(stream.nSize());
    return;
  }
  bReadDescText(stream, trackPicture);
  word10 = int32_t(stream.ReadInt32());
  bReadDescText(stream, thumbPicture);
  thumbMode = int32_t(stream.ReadInt32()) > 1 ? 2 : 1;
  repeatDelaySetting = int32_t(stream.ReadInt32());
  repeatIntervalSetting = int32_t(stream.ReadInt32());
  repeatDelay = repeatDelaySetting < 1 ? kUnsetDelay : repeatDelaySetting;
  repeatInterval = repeatIntervalSetting < 1 ? kUnsetInterval : repeatIntervalSetting;
  if (repeatDelaySetting < 1) repeatDelaySetting = kUnset;
  if (repeatIntervalSetting < 1) repeatIntervalSetting = kUnset;
  thumbKind = int32_t(stream.ReadInt32());
  if (hWnd()) LoadPicture(track_, trackPicture);
  LoadPicture(thumb_, thumbPicture);
  SetValue(value);
  thumbOffset = 0;
  if (version < kWithSubRecord) return;
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  if (version >= kWithExtraWord) extraWord = int32_t(stream.ReadInt32());
  if (version >= kWithWord18) word18 = int32_t(stream.ReadInt32());
  if (version >= kWithThumbOffset) thumbOffset = int32_t(stream.ReadInt32());
  if (stream.bReadPastEnd() && !bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nSize() - start, length);
  if (!bHasPendingError()) EndRecord(stream, start, length);
}
