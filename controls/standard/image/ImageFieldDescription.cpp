// The image field's record after the common part of its description: the
// version, the clickable flag, the source rectangle, a name text, the image
// settings, then by version the animation setting, the button option, a
// sized block (animation kind, image frame, option words, an appearance
// record, the orientation fix). Every item is checked against the bytes
// present: a short record stops with error 10011.
#include <cstring>
#include <memory>
#include <new>

#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/objectmodel/animation/ImageStripAnimation.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/standard/image/ImageField.h"

namespace {

constexpr double kIgnoredDouble = 100.0;

bool bWriteDouble(CBinaryStream& stream, double x) noexcept {
  uint8_t bytes[8];
  std::memcpy(bytes, &x, sizeof bytes);
  return stream.WriteBytes(bytes, sizeof bytes);
}

void SkipWords(CBinaryStream& stream, int32_t count) noexcept {
  for (int32_t i = 0; i < count; ++i) stream.ReadInt32();
}

}  // namespace

bool CImageField::bWriteDescription(CBinaryStream& stream) noexcept {
  if (!bWriteCommonPart(stream)) return false;
  bool ok = bWriteInts(stream, {kWrittenVersion, bClickable, nSourceX, nSourceY, nSourceWidth, nSourceHeight});
  ok = bWriteDescText(stream, imageName) && ok;
  ok = settings.bWrite(stream) && ok;
  ok = bWriteInts(stream, {nStoredAnimation, nButtonOptionWord}) && ok;
  const uint32_t start = stream.nPosition();
  // Kind 0 stands for a new strip of the settings' grid; another kind is
  // followed by its animation's own record.
  const bool ownRecord = pStrip() && nDescribedKind == CImageStripAnimation::kKind;
  ok = bWriteInts(stream, {0, ownRecord ? nDescribedKind : 0}) && ok;
  if (ownRecord) ok = pStrip()->bWrite(stream) && ok;
  ok = bWriteInts(stream, {bImageFrameOn}) && ok;
  if (bImageFrameOn) ok = imageFrame.bWrite(stream) && ok;
  ok = bWriteInts(stream, {nOptionA, nOptionB, 0, 0, nOptionC, 0}) && ok;
  CStyleDesc plain;
  ok = (extraStyle_ ? extraStyle_->bWrite(stream) : plain.bWrite(stream)) && ok;
  ok = bWriteInts(stream, {0}) && bWriteDouble(stream, kIgnoredDouble) && bWriteDouble(stream, kIgnoredDouble) && ok;
  ok = bWriteInts(stream, {0, bOrientationFix, nOptionD}) && ok;
  return ok && bEndSizedRecord(stream, start);
}

void CImageField::ReadDescription(CBinaryStream& stream) noexcept {
  ReadCommonPart(stream);
  if (!bHasPendingError()) ReadKindPart(stream);
  if (stream.bReadPastEnd() && !bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nSize(), 0);
}

void CImageField::ReadKindPart(CBinaryStream& stream) noexcept {
  int32_t version = 0;
  if (!bReadVersion(stream, 1, kNewestVersion, &version)) return;
  bClickable = ReadInt(stream);
  nSourceX = ReadInt(stream);
  nSourceY = ReadInt(stream);
  nSourceWidth = ReadInt(stream);
  nSourceHeight = ReadInt(stream);
  if (version < 4) nSourceWidth = nSourceHeight = -1;
  std::u16string writtenName;
  bReadDescText(stream, writtenName);  // the name is the application's to give
  settings.Read(stream);
  if (bHasPendingError() || stream.bReadPastEnd()) return;
  if (version >= 2) {
    nStoredAnimation = ReadInt(stream);
    bAnimationOn = nStoredAnimation != 0;
  }
  nButtonOptionWord = version >= 3 ? ReadInt(stream) : 1;
  if (version >= 5) ReadLaterItems(stream, version);
}

void CImageField::ReadLaterItems(CBinaryStream& stream, int32_t version) noexcept {
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  nDescribedKind = ReadInt(stream);
  nAnimationKind = nDescribedKind != 0 ? nDescribedKind : CImageStripAnimation::kKind;
  BuildAnimation();
  if (nDescribedKind != 0) {
    if (nDescribedKind != CImageStripAnimation::kKind || !pStrip()) {
      // A kind whose record this field cannot read: the rest of the block
      // is skipped.
      EndRecord(stream, start, length);
      return;
    }
    pStrip()->Read(stream);
    if (bHasPendingError()) return;
  }
  ReadOptionItems(stream, version);
  EndRecord(stream, start, length);
}

void CImageField::ReadOptionItems(CBinaryStream& stream, int32_t version) noexcept {
  if (version >= 6 && (bImageFrameOn = ReadInt(stream)) != 0) imageFrame.Read(stream);
  if (version >= 7) nOptionA = ReadInt(stream);
  if (version >= 8 && !stream.bReadPastEnd()) {
    nOptionB = ReadInt(stream);
    SkipWords(stream, 2);
    nOptionC = ReadInt(stream);
    SkipWords(stream, 1);
    extraStyle_.reset(new (std::nothrow) CStyleDesc);
    if (extraStyle_) extraStyle_->Read(stream);
  }
  if (bHasPendingError() || stream.bReadPastEnd()) return;
  if (version >= 9) SkipWords(stream, 1);
  if (version == 9) SkipWords(stream, 2);
  if (version >= 10) SkipWords(stream, 5);  // two doubles and a word
  if (version >= 11) {
    bOrientationFix = ReadInt(stream);
    nOptionD = ReadInt(stream);
  }
}
