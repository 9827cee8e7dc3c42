/*
 * Holds a gradient's colours, angle and middle stops, and turns them into text, into a stream
 * record and into the colour at a position. The text and record forms carry the same values in the
 * same order, ends first and then one colour and width per stop. Code outside works through the
 * interface object, which forwards to the gradient and shares its reference count. Every loop over
 * the stops is bounded by the clamped count, as the arrays hold only two.
 */
#include "controls/appearance/colours/Gradient.h"

#include <algorithm>
#include <new>

#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/utilities/ColourModels.h"
#include "controls/appearance/utilities/ListItems.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

namespace {

constexpr uint32_t kNoColour = 0xFF000000, kNoColourAlt = 0xFFFFFFFF, kLargestPlain = 0xFFFFFF;

bool bMeansNoColour(uint32_t colour) { return colour == kNoColour || colour == kNoColourAlt; }

void AppendNumber(std::u16string& text, int32_t n) {
  for (char c : std::to_string(n)) text.push_back(char16_t(c));
}

uint32_t Resolved(uint32_t colour, uint32_t (*resolve)(uint32_t)) {
  if (colour <= kLargestPlain) return colour;
  return resolve ? resolve(colour) : kLargestPlain;
}

}  // namespace

CGradient::~CGradient() { delete interface_; }

// One interface serves all calls; when memory runs out the result is null and the next call tries
// again.
CGradientInterface* CGradient::pCreateInterface() noexcept {
  if (!interface_) interface_ = new (std::nothrow) CGradientInterface(*this);
  return interface_;
}

// Clamping comes before the subtraction, so a stored count of 7 still gives 2 stops and a count of
// 0 gives none.
int32_t CGradient::nStopCount() const noexcept { return std::clamp(nCount, kLeastCount, kMostCount) - kLeastCount; }

// With count 3 the text may read "255,65280,90,3,16711680,40". Colours are written as signed
// numbers, so 0xFFFFFFFF becomes -1.
std::u16string CGradient::FormatText() const {
  std::u16string text;
  for (int32_t n : {int32_t(nFirstColour), int32_t(nLastColour), nAngle, nCount}) {
    if (!text.empty()) text.push_back(u',');
    AppendNumber(text, n);
  }
  for (int32_t i = 0; i < nStopCount(); ++i) {
    text.push_back(u',');
    AppendNumber(text, int32_t(nStopColours[i]));
    text.push_back(u',');
    AppendNumber(text, nStopWidths[i]);
  }
  return text;
}

void CGradient::ParseText(const std::u16string& text) noexcept {
  nFirstColour = uint32_t(nListItemAsInt(text, 0));
  nLastColour = uint32_t(nListItemAsInt(text, 1));
  nAngle = nListItemAsInt(text, 2);
  // A count out of range would index stops that do not exist.
  nCount = std::clamp(nListItemAsInt(text, 3), kLeastCount, kMostCount);
  // Counting from 2 makes the item index simple: stop 0 is read from items 4 and 5, stop 1 from
  // items 6 and 7.
  for (int32_t i = kLeastCount; i < nCount; ++i) {
    nStopColours[i - 2] = uint32_t(nListItemAsInt(text, 2 * i));
    nStopWidths[i - 2] = nListItemAsInt(text, 2 * i + 1);
  }
  if (bMeansNoColour(nFirstColour)) nFirstColour = kGradientDefaultColour;
  if (bMeansNoColour(nLastColour)) nLastColour = kGradientDefaultColour;
  // Copied only after the default has replaced a no-colour end, so the copies match the final
  // colours.
  nFirstCopy = nFirstColour, nLastCopy = nLastColour;
}

bool CGradient::Write(CBinaryStream& stream) const noexcept {
  bool ok = stream.WriteInt32(uint32_t(kWrittenVersion));
  const uint32_t start = stream.nPosition();
  // The leading 0 takes the place where Read expects the record's length. The write stands before
  // "&& ok" so that it runs even after an earlier failure, which ok still remembers.
  ok = bWriteInts(stream, {0, int32_t(nFirstColour), int32_t(nLastColour), nAngle, nCount}) && ok;
  for (int32_t i = 0; i < nStopCount(); ++i)
    ok = bWriteInts(stream, {int32_t(nStopColours[i]), nStopWidths[i]}) && ok;
  return ok && bEndSizedRecord(stream, start);
}

void CGradient::Read(CBinaryStream& stream) noexcept {
  int32_t version = 0;
  if (!bReadVersion(stream, kOldestVersion, kNewestVersion, &version)) return;
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  nFirstColour = nFirstCopy = stream.ReadInt32();
  nLastColour = nLastCopy = stream.ReadInt32();
  nAngle = ReadInt(stream);
  nCount = ReadInt(stream);
  // Older records end after the count; the stops then keep the values they had.
  if (version >= kVersionWithStops)
    for (int32_t i = 0; i < nStopCount(); ++i) {
      nStopColours[i] = stream.ReadInt32();
      nStopWidths[i] = ReadInt(stream);
    }
  if (stream.bReadPastEnd()) {
    SetPendingError(kErrRecordOverrun, stream.nSize() - start, length);
    return;
  }
  EndRecord(stream, start, length);
}

// Walks the segments until one reaches the position, then blends its two end colours. With one
// stop of width 40, position 70 passes the first segment, and the last is 60 wide: (70 - 40) * 100
// / 60 gives 50, halfway from the stop's colour to the last colour.
uint32_t CGradient::nColourAt(int32_t position, uint32_t (*resolve)(uint32_t)) noexcept {
  if (nCount < kLeastCount) return nFirstColour;
  const uint32_t first = Resolved(nFirstColour, resolve), last = Resolved(nLastColour, resolve);
  if (nCount == kLeastCount) return nBlendColour(last, first, position);
  const int32_t lastSegment = nStopCount();
  // Widths come from outside: the sums are kept in 64 bits.
  int64_t start = 0;
  for (int32_t i = 0; i <= lastSegment; ++i) {
    int64_t width = i == lastSegment ? 100 - start : nStopWidths[i];
    // The width is a divisor below, so an empty segment counts as 1.
    if (width == 0) width = 1;
    if (start + width >= position || i == lastSegment) {
      const uint32_t from = i == 0 ? first : Resolved(nStopColours[i - 1], resolve);
      const uint32_t to = i == lastSegment ? last : Resolved(nStopColours[i], resolve);
      const int64_t inside = std::clamp<int64_t>((position - start) * 100 / width, -100, 200);
      return nBlendColour(to, from, int32_t(inside));
    }
    start += width;
  }
  return last;
}

void CGradientInterface::AddRef() noexcept { owner_.AddRef(); }

void CGradientInterface::Release() noexcept {
  // Deleting the gradient also deletes this interface, so nothing here may be touched afterwards.
  if (owner_.Release() == 0) delete &owner_;
}

void CGradientInterface::SetFirstColour(uint32_t colour) noexcept { owner_.SetFirstColour(colour); }

uint32_t CGradientInterface::nGetFirstColour() noexcept { return owner_.nFirstCopy = owner_.nFirstColour; }

void CGradientInterface::SetLastColour(uint32_t colour) noexcept { owner_.SetLastColour(colour); }

uint32_t CGradientInterface::nGetLastColour() noexcept { return owner_.nLastCopy = owner_.nLastColour; }

void CGradientInterface::SetAngle(int32_t degrees) noexcept { owner_.nAngle = std::clamp(degrees, 0, 360); }

int32_t CGradientInterface::nGetAngle() noexcept { return owner_.nAngle; }

int32_t CGradientInterface::nGetCount() noexcept { return std::max(owner_.nCount, CGradient::kLeastCount); }

void CGradientInterface::SetCount(int32_t count) noexcept {
  // Lowering the count leaves the stops' values in place; raising it again brings them back.
  owner_.nCount = std::clamp(count, CGradient::kLeastCount, CGradient::kMostCount);
}

void CGradientInterface::SetStop(int32_t index, uint32_t colour, int32_t width) noexcept {
  if (index < 0 || index >= CGradient::kStops) return;
  if (!bMeansNoColour(colour)) owner_.nStopColours[index] = colour;
  // Stop 0 needs a count of 3 and stop 1 a count of 4; a larger count stays.
  owner_.nCount = std::max(owner_.nCount, index + 3);
  owner_.nStopWidths[index] = std::clamp(width, 0, 100);
}

bool CGradientInterface::bGetStop(int32_t index, uint32_t* colour, int32_t* width) noexcept {
  if (index < 0 || index >= CGradient::kStops) return false;
  *colour = owner_.nStopColours[index];
  *width = owner_.nStopWidths[index];
  return true;
}
