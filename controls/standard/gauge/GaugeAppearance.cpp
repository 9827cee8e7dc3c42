#include "controls/standard/gauge/GaugeAppearance.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

namespace {

// Older records: below 16 the version word is the frame kind; the options'
// sub-record comes with 17, its text alignments with 18.
constexpr int32_t kFirstVersioned = 16, kUnversioned = 15, kWithOptions = 17, kWithAlignments = 18;
// The dial part comes with 19, its label offset with 20 and its shadow
// offset with 21; the first image set with 22, the second with 23.
constexpr int32_t kWithDial = 19, kWithLabelOffset = 20, kWithShadowOffset = 21, kWithFirstSet = 22;
constexpr uint32_t kCentred = 1;
constexpr double kDefaultLabelOffset = 0.1, kDefaultShadowOffset = 0.065;
// The dial part's bytes before its angles: the present word, the length.
constexpr size_t kDialAnglesAt = 8, kDialLengthAt = 4;
constexpr double kWidestAngle = 3600;

uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t word = 0;
  std::memcpy(&word, bytes.data() + at, sizeof word);
  return word;
}

double RealAt(const std::vector<uint8_t>& bytes, size_t at) {
  double real = 0;
  std::memcpy(&real, bytes.data() + at, sizeof real);
  return real;
}

void AppendReal(std::vector<uint8_t>& bytes, double real) {
  uint8_t raw[sizeof real];
  std::memcpy(raw, &real, sizeof real);
  bytes.insert(bytes.end(), raw, raw + sizeof raw);
}


uint32_t Channel(uint32_t rgb, int shift) { return (rgb >> shift) & 0xFF; }

}  // namespace

CGaugeAppearance::CGaugeAppearance() noexcept { Text.SetAlignment(kCentred, kCentred); }

bool CGaugeAppearance::bWrite(CBinaryStream& stream) noexcept {
  bool ok = CStyleDesc::bWrite(stream) && stream.WriteInt32(uint32_t(kVersion)) &&
            stream.WriteInt32(uint32_t(nFrameKind)) && BackgroundRendering.bWrite(stream) &&
            BarRendering.bWrite(stream) && Text.bWrite(stream);
  const uint32_t start = stream.nPosition();
  // The length (set after), the options, the dial part, the image sets.
  ok = ok && bWriteInts(stream, {0, bContinuousUpdate, bInvertedText, 0, bGradient, int32_t(nEndColour),
                                 int32_t(Text.nHorizontalAlignment), int32_t(Text.nVerticalAlignment)});
  ok = ok && bWriteDialPart(stream) && bEndSizedRecord(stream, start);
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

// What follows the alignments is kept for the dial part and the image sets;
// the reader then moves to the sub-record's end by its length.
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
  if (version >= kWithDial && uint64_t(start) + length <= stream.nSize()) KeepDialPart(stream, version, start + length);
  EndRecord(stream, start, length);
}

// A dial part of an older layout gets the offsets it lacks (their defaults)
// so that it is written back in the newest one.
void CGaugeAppearance::KeepDialPart(CBinaryStream& stream, int32_t version, uint32_t end) noexcept {
  dialPart_.clear();
  imageSets_.clear();
  const uint32_t at = stream.nPosition();
  if (at >= end) return;
  const uint8_t* data = stream.pData();
  try {
    const std::vector<uint8_t> tail(data + at, data + end);
    size_t dialEnd = sizeof(uint32_t);
    if (tail.size() < dialEnd) return;
    if (WordAt(tail, 0) != 0) {
      if (tail.size() < kDialAnglesAt + 2 * sizeof(double)) return;
      const uint32_t length = WordAt(tail, kDialLengthAt);
      if (length < kDialAnglesAt - kDialLengthAt + 2 * sizeof(double) || length > tail.size() - kDialLengthAt) return;
      dialEnd = kDialLengthAt + length;
    }
    dialPart_.assign(tail.begin(), tail.begin() + std::ptrdiff_t(dialEnd));
    if (dialEnd < tail.size() && version >= kWithFirstSet) {
      imageSets_.assign(tail.begin() + std::ptrdiff_t(dialEnd), tail.end());
      if (version == kWithFirstSet) imageSets_.insert(imageSets_.end(), sizeof(uint32_t), 0);
    }
    if (WordAt(dialPart_, 0) == 0) return;
    if (version < kWithLabelOffset) AppendReal(dialPart_, kDefaultLabelOffset);
    if (version < kWithShadowOffset) AppendReal(dialPart_, kDefaultShadowOffset);
    const uint32_t length = uint32_t(dialPart_.size() - kDialLengthAt);
    std::memcpy(dialPart_.data() + kDialLengthAt, &length, sizeof length);
    const double start = RealAt(dialPart_, kDialAnglesAt), finish = RealAt(dialPart_, kDialAnglesAt + sizeof(double));
    // Angles that are no numbers leave the default scale.
    if (std::isfinite(start) && std::isfinite(finish) && std::fabs(start) <= kWidestAngle && std::fabs(finish) <= kWidestAngle)
      Dial.startAngle = start, Dial.endAngle = finish;
  } catch (...) {
    dialPart_.clear();
    imageSets_.clear();
  }
}

// The kept dial part (none: an absent one) and image sets, each missing
// set written as absent.
bool CGaugeAppearance::bWriteDialPart(CBinaryStream& stream) noexcept {
  bool ok = dialPart_.empty() ? stream.WriteInt32(0) : stream.WriteBytes(dialPart_.data(), uint32_t(dialPart_.size()));
  if (!imageSets_.empty()) return ok && stream.WriteBytes(imageSets_.data(), uint32_t(imageSets_.size()));
  return ok && stream.WriteInt32(0) && stream.WriteInt32(0);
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
