#include "controls/standard/gauge/GaugeAppearance.h"

#include <algorithm>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

namespace {

// Older records: below 16 the version word is the frame kind; the options'
// sub-record comes with 17, its text alignments with 18.
constexpr int32_t kFirstVersioned = 16, kUnversioned = 15, kWithOptions = 17, kWithAlignments = 18;
constexpr uint32_t kCentred = 1;

uint32_t Channel(uint32_t rgb, int shift) { return (rgb >> shift) & 0xFF; }

}  // namespace

CGaugeAppearance::CGaugeAppearance() noexcept { Text.SetAlignment(kCentred, kCentred); }

bool CGaugeAppearance::bWrite(CBinaryStream& stream) noexcept {
  bool ok = CStyleDesc::bWrite(stream) && stream.WriteInt32(uint32_t(kVersion)) &&
            stream.WriteInt32(uint32_t(nFrameKind)) && BackgroundRendering.bWrite(stream) &&
            BarRendering.bWrite(stream) && Text.bWrite(stream);
  const uint32_t start = stream.nPosition();
  // The length (set after), the options, no dial part, neither image set.
  ok = ok && bWriteInts(stream, {0, bContinuousUpdate, bInvertedText, 0, bGradient, int32_t(nEndColour),
                                 int32_t(Text.nHorizontalAlignment), int32_t(Text.nVerticalAlignment), 0, 0, 0});
  ok = ok && bEndSizedRecord(stream, start);
  return ok && bWriteInts(stream, {int32_t(nPositiveColour), int32_t(nNegativeColour), int32_t(nFourthColour)});
}

void CGaugeAppearance::Read(CBinaryStream& stream) noexcept {
  CStyleDesc::Read(stream);
  if (bHasPendingError()) return;
  int32_t version = int32_t(stream.ReadInt32());
  if (version < kFirstVersioned) {
    nFrameKind = version;
    version = kUnversioned;
  } else {
    nFrameKind = int32_t(stream.ReadInt32());
  }
  BackgroundRendering.Read(stream);
  BarRendering.Read(stream);
  CTextStyle::Read(stream, Text);
  if (bHasPendingError()) return;
  if (version >= kWithOptions) ReadOptions(stream, version);
  if (bHasPendingError()) return;
  nPositiveColour = stream.ReadInt32();
  nNegativeColour = stream.ReadInt32();
  nFourthColour = stream.ReadInt32();
  if (stream.bReadPastEnd()) SetPendingError(kErrRecordOverrun, stream.nSize(), 0);
}

// The dial part and the optional image sets after the alignments belong to
// the dial, which keeps its own defaults: the reader moves past them by the
// sub-record's length.
void CGaugeAppearance::ReadOptions(CBinaryStream& stream, int32_t version) noexcept {
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  bContinuousUpdate = int32_t(stream.ReadInt32());
  bInvertedText = int32_t(stream.ReadInt32());
  stream.ReadInt32();
  bGradient = int32_t(stream.ReadInt32());
  nEndColour = stream.ReadInt32();
  if (version >= kWithAlignments) {
    const uint32_t horizontal = stream.ReadInt32(), vertical = stream.ReadInt32();
    Text.SetAlignment(int32_t(vertical), int32_t(horizontal));
  }
  if (stream.bReadPastEnd()) {
    SetPendingError(kErrRecordOverrun, stream.nSize() - start, length);
    return;
  }
  EndRecord(stream, start, length);
}

uint32_t CGaugeAppearance::nBarRgb(int32_t percent, bool symmetric) const noexcept {
  const uint32_t from = nColourToRgb(percent >= 0 ? nPositiveColour : nNegativeColour) & 0xFFFFFF;
  if (!bGradient) return from;
  const uint32_t to = nColourToRgb(nEndColour) & 0xFFFFFF;
  const int64_t fill = std::clamp<int64_t>(symmetric ? (int64_t(percent) + 100) / 2 : percent, 0, 100);
  uint32_t rgb = 0;
  for (int shift : {0, 8, 16})
    rgb |= uint32_t((Channel(from, shift) * (100 - fill) + Channel(to, shift) * fill) / 100) << shift;
  return rgb;
}
