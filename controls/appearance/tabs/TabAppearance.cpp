/*
 * Stores and restores a tab control's look as a versioned record behind the base's part, and owns
 * the loaded tab image. Writing produces the newest layout, with a size word filled in afterwards;
 * reading finds the version first, then takes the fields that version has. The order of fields in
 * bWrite, Read and ReadTail must stay the same, and a new field needs a higher written version and
 * its own threshold.
 */
#include "controls/appearance/tabs/TabAppearance.h"

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/objectmodel/fields/Field.h"

namespace {

// Most of these are the last version without the field and are compared with ">". The size, the
// image names and value A are compared with ">=", so equal numbers differ in effect: 605 has the
// size but not the image settings, 608 the further names but not colour B, 610 value A but not
// text B.
constexpr int32_t kWithTopImage = 600, kWithTabOption = 601, kWithStretch = 602, kWithFrameOption = 603,
                  kWithCaptionPosition = 604, kWithSize = 605, kWithImageSettings = 605, kWithLastWord = 606,
                  kWithImageNames = 608, kWithColourB = 608, kWithValueA = 610, kWithTextB = 610,
                  kWithFocusFlag = 611, kWithTextC = 612, kWithSpacing = 613;

bool bWriteText(CBinaryStream& stream, const std::u16string& text) { return bWriteDescText(stream, text); }

}  // namespace

CTabAppearance::CTabAppearance() noexcept {
  OtherTabStyle.SetAlignment(0, 0);
  BodyFrame.nBackground = kSystemFace;
  TabFrame.nBackground = kSystemFace;
  OtherTabStyle.nFontColour = SelectedTabStyle.nFontColour = kCaptionColour;
  TabImageSettings.nDisplayMode = 2;
  TabImageSettings.nSecondMode = 1;
}

CTabAppearance::~CTabAppearance() {
  if (pTabImage) pTabImage->Release();
}

// The old image is released and the pointer cleared before loading, so an empty name, a missing
// owner or a failed load cannot leave a pointer to a released image.
void CTabAppearance::LoadTabImage(CField* owner, const std::u16string& name) noexcept {
  if (pTabImage) pTabImage->Release();
  pTabImage = nullptr;
  TabImageSize = {};
  if (!name.empty() && owner) owner->bLoadImage(name.c_str(), nullptr, &pTabImage, &TabImageSize, nullptr);
}

void CTabAppearance::SetImage(CField* owner, CImageInterface* image) noexcept {
  BodyFrame.SetImage(owner, image);
  CStyleDesc::SetImage(owner, image);
}

bool CTabAppearance::bWrite(CBinaryStream& stream) noexcept {
  bool ok = CStyleDesc::bWrite(stream) && stream.WriteInt32(kWrittenVersion);
  // With ok as the last operand, each group is still attempted after an earlier one failed; inside
  // a group writing stops at the first failure.
  ok = bWriteInts(stream, {nHorizontalMargin, nVerticalMargin}) && ok;
  ok = OtherTabStyle.bWrite(stream) && SelectedTabStyle.bWrite(stream) && ok;
  ok = BodyFrame.bWrite(stream) && TabFrame.bWrite(stream) && ok;
  ok = stream.WriteInt32(clrBackground) && bWriteText(stream, ImageNames[0]) && ok;
  // Only the other tabs' image position is stored; Read gives it to both styles.
  ok = bWriteInts(stream, {nTabOption, bStretch, bFrameOption, OtherTabStyle.nImagePosition}) && ok;
  // The size is not known yet, so a 0 holds its place and the position is kept.
  const uint32_t sizeAt = stream.nPosition();
  ok = stream.WriteInt32(0) && OtherTabStyle.ImageSettings.bWrite(stream) &&
       SelectedTabStyle.ImageSettings.bWrite(stream) && ok;
  ok = stream.WriteInt32(uint32_t(nLastStyleWord)) && ok;
  for (int32_t i = 1; i < kImageNames; ++i) ok = bWriteText(stream, ImageNames[i]) && ok;
  ok = stream.WriteInt32(clrB) && bWriteText(stream, TextA) && stream.WriteInt32(uint32_t(nValueA)) && ok;
  ok = bWriteText(stream, TextB) && stream.WriteInt32(uint32_t(nValueD)) && bWriteText(stream, TextD) &&
       stream.WriteInt32(uint32_t(nValueF)) && ok;
  ok = stream.WriteInt32(uint32_t(bFocusFlag)) && bWriteText(stream, TextC) && stream.WriteInt32(uint32_t(nValueE)) &&
       stream.WriteInt32(uint32_t(nTabSpacing)) && ok;
  const uint32_t end = stream.nPosition();
  // The size counts from its own word: a word at 200 and an end at 520 give 320. The stream then
  // returns to the end so that later writes follow the record. After a failure the 0 stays.
  return ok && stream.bSetPosition(sizeAt) && stream.WriteInt32(end - sizeAt) && stream.bSetPosition(end);
}

// A first word outside 601..699 is no version: the part is of version 600.
void CTabAppearance::Read(CBinaryStream& stream) noexcept {
  CStyleDesc::Read(stream);
  if (bHasPendingError() || stream.bReadPastEnd()) return;
  const uint32_t start = stream.nPosition();
  int32_t version = int32_t(stream.ReadInt32());
  if (version < kFirstVersion || version > kLastVersion) {
    version = kOldVersion;
    // The word just read is already the horizontal margin, so it is read again: a first word of 2
    // means version 600 with margin 2.
    stream.bSetPosition(start);
  }
  nHorizontalMargin = ReadInt(stream);
  nVerticalMargin = ReadInt(stream);
  CTextStyle::Read(stream, OtherTabStyle);
  CTextStyle::Read(stream, SelectedTabStyle);
  BodyFrame.Read(stream);
  TabFrame.Read(stream);
  if (bHasPendingError()) return;
  clrBackground = stream.ReadInt32();
  ReadTail(stream, version);
}

// Fields that the version lacks keep the values they had, apart from the image names. A version
// above 614 is read like 614.
void CTabAppearance::ReadTail(CBinaryStream& stream, int32_t version) noexcept {
  if (version > kWithTopImage) bReadDescText(stream, ImageNames[0]);
  if (version > kWithTabOption) nTabOption = ReadInt(stream);
  if (version > kWithStretch) bStretch = ReadInt(stream);
  if (version > kWithFrameOption) bFrameOption = ReadInt(stream);
  if (version > kWithCaptionPosition)
    OtherTabStyle.nImagePosition = SelectedTabStyle.nImagePosition = ReadInt(stream);
  // Taken before the size word, because the stored size includes that word.
  const uint32_t sizeAt = stream.nPosition();
  const uint32_t size = version >= kWithSize ? stream.ReadInt32() : 0;
  if (version > kWithImageSettings) {
    OtherTabStyle.ImageSettings.Read(stream);
    SelectedTabStyle.ImageSettings.Read(stream);
  }
  if (version > kWithLastWord) nLastStyleWord = ReadInt(stream);
  // Before version 608 there was one image name, which then serves all orientations.
  for (int32_t i = 1; i < kImageNames; ++i)
    if (version >= kWithImageNames) bReadDescText(stream, ImageNames[i]);
    else ImageNames[i] = ImageNames[0];
  if (version > kWithColourB) {
    clrB = stream.ReadInt32();
    bReadDescText(stream, TextA);
  }
  if (version >= kWithValueA) nValueA = ReadInt(stream);
  if (version > kWithTextB) {
    bReadDescText(stream, TextB);
    nValueD = ReadInt(stream);
    bReadDescText(stream, TextD);
    nValueF = ReadInt(stream);
  }
  if (version > kWithFocusFlag) bFocusFlag = ReadInt(stream);
  if (version > kWithTextC) {
    bReadDescText(stream, TextC);
    nValueE = ReadInt(stream);
  }
  if (version > kWithSpacing) nTabSpacing = ReadInt(stream);
  // An error already pending is kept, so the first cause is the one reported.
  if (stream.bReadPastEnd() && !bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nPosition(), size);
  // Versions before 605 carry no size, so for them reading just stops after the last field.
  if (size) EndRecord(stream, sizeAt, size);
}
