// The spin button's record after the common part of the field: eight
// words (arrows, bounds, step, delays, direction), a version, two spare
// words, a text, then from version 2 a sized rest holding the wrap switch.
#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/descriptions/TextBoxStyleDesc.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/standard/spin/SpinButton.h"

namespace {

constexpr int32_t kOldestVersion = 0, kWithSizedRest = 2, kWithWrap = 3;
constexpr int32_t kNoDelay = -1;
// Records of version 0 draw a frame of this shape.
constexpr int32_t kFirstVersionFrame = 3;

}  // namespace

bool CSpinButton::bWriteDescription(CBinaryStream& stream) noexcept {
  if (!bWriteCommonPart(stream)) return false;
  bool ok = true;
  for (int32_t word : {firstArrow, secondArrow, maximum, minimum, step, firstDelay, repeatDelay, vertical,
                       kWrittenVersion, 0, 0})
    ok = stream.WriteInt32(uint32_t(word)) && ok;
  ok = bWriteDescText(stream, descriptionText) && ok;
  const uint32_t start = stream.nPosition();
  ok = stream.WriteInt32(0) && stream.WriteInt32(uint32_t(wrap)) && ok;
  return ok && bEndSizedRecord(stream, start);
}

void CSpinButton::ReadDescription(CBinaryStream& stream) noexcept {
  ReadCommonPart(stream);
  if (bHasPendingError()) return;
  ReadOwnRecord(stream);
  if (stream.bReadPastEnd() && !bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nSize(), 0);
}

void CSpinButton::ReadOwnRecord(CBinaryStream& stream) noexcept {
  int32_t words[8] = {};
  for (int32_t& word : words) word = int32_t(stream.ReadInt32());
  firstArrow = words[0], secondArrow = words[1], maximum = words[2], minimum = words[3], step = words[4];
  firstDelay = words[5], repeatDelay = words[6], vertical = words[7];
  int32_t version = 0;
  if (!bReadVersionOrSkip(stream, kOldestVersion, kNewestVersion, &version)) return;
  stream.ReadInt32();
  stream.ReadInt32();
  bReadDescText(stream, descriptionText);
  effectiveFirstDelay = firstDelay > 0 ? firstDelay : kDescribedFirstDelay;
  if (firstDelay <= 0) firstDelay = kNoDelay;
  effectiveRepeatDelay = repeatDelay > 0 ? repeatDelay : kDescribedRepeatDelay;
  if (repeatDelay <= 0) repeatDelay = kNoDelay;
  if (version == 0 && style_) {
    style_->Frame.nShape = kFirstVersionFrame;
    style_->bBorder = 1;
  }
  if (version < kWithSizedRest) return;
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  if (version >= kWithWrap) wrap = int32_t(stream.ReadInt32());
  if (stream.bReadPastEnd() && !bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nSize() - start, length);
  if (!bHasPendingError()) EndRecord(stream, start, length);
}
