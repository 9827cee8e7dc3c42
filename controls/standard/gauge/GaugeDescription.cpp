// The gauge's record after the common part of the field: a version, the
// two image names, the direction, the maximum, minimum and value as reals,
// from version 3 a sized sub-record, the orientation and symmetric mode,
// and from version 2 whether the bar image follows the bar.
#include <bit>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/standard/gauge/Gauge.h"

namespace {

// Fields are read by "version >= n" tests, so a record of version 12 is read like one of version
// 9, the last that adds a field here.
constexpr int32_t kOldestVersion = 1, kNewestVersion = 100;
constexpr int32_t kWithFollowingImage = 2, kWithSubRecord = 3, kWithSourceMode = 4, kWithShowText = 5,
                  kWithHideAtZero = 6, kWithRenderer = 7, kWithDialWords = 8, kWithDialCount = 9;

// Reals travel as their 64-bit pattern, so each double comes back bit for bit.
double ReadReal(CBinaryStream& stream) { return std::bit_cast<double>(stream.ReadInt64()); }
bool bWriteReal(CBinaryStream& stream, double x) { return stream.WriteInt64(std::bit_cast<uint64_t>(x)); }

}  // namespace

bool CGauge::bWriteDescription(CBinaryStream& stream) noexcept {
  if (!bWriteCommonPart(stream)) return false;
  // The order of the writes is the file format and must match ReadDescription word for word.
  bool ok = stream.WriteInt32(kWrittenVersion) && bWriteDescText(stream, backgroundImageName) &&
            bWriteDescText(stream, barImageName) && stream.WriteInt32(uint32_t(showText)) &&
            stream.WriteInt32(uint32_t(direction));
  // With ok at the end, the reals are still tried after an earlier failure, and the failure is
  // kept for the result.
  ok = bWriteReal(stream, maximum) && bWriteReal(stream, minimum) && bWriteReal(stream, value) && ok;
  const uint32_t start = stream.nPosition();
  // This zero holds the place of the sub-record's length, so start is the position of the length
  // word itself, as it is in ReadDescription.
  ok = stream.WriteInt32(0) && ok;
  // A new word belongs at the end of this list, with its own version test in the reader; inserted
  // earlier, it would shift the words of records already stored.
  for (int32_t word : {imageSourceMode, showText, hideTextAtZero, renderer, dialWord3, dialOptionWord, dialCount})
    ok = stream.WriteInt32(uint32_t(word)) && ok;
  ok = ok && bEndSizedRecord(stream, start);
  for (int32_t word : {orientation, symmetric, barImageFollowsBar}) ok = stream.WriteInt32(uint32_t(word)) && ok;
  return ok;
}

void CGauge::ReadDescription(CBinaryStream& stream) noexcept {
  ReadCommonPart(stream);
  if (bHasPendingError()) return;
  int32_t version = 0;
  if (!bReadVersionOrSkip(stream, kOldestVersion, kNewestVersion, &version)) return;
  bReadDescText(stream, backgroundImageName);
  bReadDescText(stream, barImageName);
  // The writer puts showText here, but the word is skipped; from version 5 showText is taken from
  // the sub-record.
  stream.ReadInt32();
  direction = int32_t(stream.ReadInt32());
  maximum = ReadReal(stream);
  minimum = ReadReal(stream);
  value = ReadReal(stream);
  if (version >= kWithSubRecord) {
    const uint32_t start = stream.nPosition();
    const uint32_t length = stream.ReadInt32();
    if (version >= kWithSourceMode) imageSourceMode = int32_t(stream.ReadInt32());
    if (version >= kWithShowText) showText = int32_t(stream.ReadInt32());
    if (version >= kWithHideAtZero) hideTextAtZero = int32_t(stream.ReadInt32());
    if (version >= kWithRenderer) renderer = int32_t(stream.ReadInt32());
    if (version >= kWithDialWords) {
      dialWord3 = int32_t(stream.ReadInt32());
      dialOptionWord = int32_t(stream.ReadInt32());
    }
    if (version >= kWithDialCount) dialCount = int32_t(stream.ReadInt32());
    // An error that is already pending is kept. After an overrun the gauge is left without the
    // derived state built at the end.
    if (stream.bReadPastEnd() && !bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nSize() - start, length);
    if (bHasPendingError()) return;
    EndRecord(stream, start, length);
  }
  orientation = int32_t(stream.ReadInt32());
  symmetric = int32_t(stream.ReadInt32());
  if (version >= kWithFollowingImage) barImageFollowsBar = int32_t(stream.ReadInt32());
  if (stream.bReadPastEnd() && !bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nSize(), 0);
  // The fields above were assigned directly, not through the setters, so the percentage, painter
  // and images are brought into line with them last.
  RecomputePercent();
  CreatePainter();
  LoadImages();
}
