// The push button's record after the common part of the field: a version,
// its visual state words, its frame, caption, state image and pictogram
// with their state counts, then from version 4 its kind and from version 5
// an extension of known length (toggle mode, transition steps, reserved
// words). Version 0 is the empty block earlier writers gave every button.
#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/standard/button/Button.h"

namespace {

constexpr int32_t kOldestVersion = 3, kNewestVersion = 103, kWrittenVersion = 12;
constexpr int32_t kWithKind = 4, kWithExtension = 5, kWithToggle = 6, kWithReserved1 = 7, kWithSteps = 8,
                  kWithReserved2 = 9, kWithReservedTexts = 10, kWithReserved3 = 11, kWithReserved4 = 12;
constexpr int32_t kMostStates = 5;

// A state count outside 1..5 reads as 1.
int32_t StateCount(CBinaryStream& stream) noexcept {
  const int32_t count = ReadInt(stream);
  return count >= 1 && count <= kMostStates ? count : 1;
}

void SkipText(CBinaryStream& stream) noexcept {
  std::u16string dropped;
  bReadDescText(stream, dropped);
}

}  // namespace

bool CButton::WriteKindDescription(CBinaryStream& stream) noexcept {
  const int32_t stored = visualState_ == kHovered ? kNormal : visualState_;
  bool ok = bWriteInts(stream, {kWrittenVersion, stored, stateWords_[0], stateWords_[1]}) && frame_.bWrite(stream);
  ok = bWriteDescText(stream, pszCaption) && bWriteDescText(stream, stateImageName_) &&
       bWriteInts(stream, {stateImageCount_}) && bWriteDescText(stream, pszPictogramName) &&
       bWriteInts(stream, {nPictogramStates, nButtonKind}) && ok;
  const uint32_t start = stream.nPosition();
  ok = bWriteInts(stream, {0, bToggle ? 1 : 0, 0, nTransitionSteps, 0, 0}) && bWriteDescText(stream, u"") &&
       bWriteDescText(stream, u"") && bWriteInts(stream, {0, 0}) && ok;
  return ok && bEndSizedRecord(stream, start);
}

void CButton::ReadKindDescription(CBinaryStream& stream) noexcept {
  const uint32_t start = stream.nPosition();
  const int32_t version = ReadInt(stream);
  stream.bSetPosition(start);
  if (version == 0) {
    CField::ReadKindDescription(stream);
    return;
  }
  int32_t accepted = 0;
  if (bReadVersionOrSkip(stream, kOldestVersion, kNewestVersion, &accepted)) ReadOwnRecord(stream, accepted);
  if (stream.bReadPastEnd() && !bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nSize() - start, 0);
}

void CButton::ReadOwnRecord(CBinaryStream& stream, int32_t version) noexcept {
  const int32_t state = ReadInt(stream);
  visualState_ = state == kHovered ? kNormal : state;
  stateWords_[0] = ReadInt(stream);
  stateWords_[1] = ReadInt(stream);
  frame_.Read(stream);
  if (bHasPendingError()) return;
  bReadDescText(stream, pszCaption);
  std::u16string imageName;
  bReadDescText(stream, imageName);
  stateImageCount_ = StateCount(stream);
  bReadDescText(stream, pszPictogramName);
  nPictogramStates = StateCount(stream);
  if (stream.bReadPastEnd()) return;
  // A kind outside 0..4 stays stored: such a button has no key of its own.
  nButtonKind = version >= kWithKind ? ReadInt(stream) : 0;
  if (!imageName.empty()) UseStateImage(imageName);
  LoadPictogram();
  nTransitionSteps = 1;
  if (version < kWithExtension) return;
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  if (version >= kWithToggle) bToggle = ReadInt(stream) != 0;
  if (version >= kWithReserved1) stream.ReadInt32();
  if (version >= kWithSteps) nTransitionSteps = ReadInt(stream);
  if (version >= kWithReserved2) stream.ReadInt32();
  if (version >= kWithReservedTexts) {
    stream.ReadInt32();
    SkipText(stream);
    SkipText(stream);
  }
  if (version >= kWithReserved3) stream.ReadInt32();
  if (version >= kWithReserved4) stream.ReadInt32();
  if (stream.bReadPastEnd() && !bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nSize() - start, length);
  if (!bHasPendingError()) EndRecord(stream, start, length);
}
