// The scroll bar's record after the common part of the field: a version,
// six words (direction, range, page, repeat settings), from version 3 a
// spare word and from version 4 a sized sub-record, holding the line step
// from version 5.
#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/standard/scrollbar/ScrollBar.h"

namespace {

constexpr int32_t kWithSpareWord = 3, kWithSubRecord = 4;

}  // namespace

// The line step goes in the sub-record, where the reader looks for it.
bool CScrollBar::bWriteDescription(CBinaryStream& stream) noexcept {
  if (!bWriteCommonPart(stream)) return false;
  const int32_t version = lineStep != 1 ? kVersionWithLineStep : kWrittenVersion;
  bool ok = true;
  for (int32_t word : {version, vertical, minimum, maximum, page, repeatDelaySetting, repeatIntervalSetting, 0})
    ok = stream.WriteInt32(uint32_t(word)) && ok;
  const uint32_t start = stream.nPosition();
  ok = stream.WriteInt32(0) && ok;
  if (lineStep != 1) ok = stream.WriteInt32(uint32_t(lineStep)) && ok;
  return ok && bEndSizedRecord(stream, start);
}

void CScrollBar::ReadDescription(CBinaryStream& stream) noexcept {
  ReadCommonPart(stream);
  if (bHasPendingError()) return;
  int32_t version = 0;
  if (!bReadVersionOrSkip(stream, kOldestVersion, kNewestVersion, &version)) return;
  int32_t words[6] = {};
  for (int32_t& word : words) word = int32_t(stream.ReadInt32());
  vertical = words[0];
  SetRange(words[1], words[2], words[3]);
  SetRepeatTimes(words[4], words[5]);
  if (version >= kWithSpareWord) stream.ReadInt32();
  lineStep = 1;
  if (version >= kWithSubRecord) {
    const uint32_t start = stream.nPosition();
    const uint32_t length = stream.ReadInt32();
    if (version >= kVersionWithLineStep) lineStep = int32_t(stream.ReadInt32());
    if (stream.bReadPastEnd() && !bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nSize() - start, length);
    if (!bHasPendingError()) EndRecord(stream, start, length);
  }
  if (stream.bReadPastEnd() && !bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nSize(), 0);
}
