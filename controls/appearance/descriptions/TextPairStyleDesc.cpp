#include "controls/appearance/descriptions/TextPairStyleDesc.h"

#include <algorithm>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

namespace {
constexpr int32_t kOlderRecord = 1, kVersionTail = 3, kVersionMargin = 5;
constexpr uint32_t kRowsBackground = 0xF4800000, kSelectedText = 0xF5800000, kSelectedBackground = 0xF5000000;
constexpr uint32_t kCaptionColours[] = {0xF4000000, 0xF4000000, 0xF5800000};
constexpr uint32_t kAlignBottom = 2;
}  // namespace

CTextPair::CTextPair() noexcept {
  First.nBackColour = kRowsBackground;
  Second.nFontColour = kSelectedText;
  Second.nBackColour = kSelectedBackground;
}

CTextPairStyleDesc::CTextPairStyleDesc() noexcept { Pair.First.bPrefix = Pair.Second.bPrefix = 0; }

IFieldAppearance* pMakeListAppearance(CTextPairStyleDesc** style) noexcept {
  CTextPairStyleDesc* made = nullptr;
  IFieldAppearance* appearance = pMakeDescAppearance<CTextPairStyleDesc>(&made);
  if (made) made->Frame.bCaption = 0;
  if (style) *style = made;
  return appearance;
}

void CTextPairStyleDesc::SetImage(CField* owner, CImageInterface* image) noexcept {
  CStyleDesc::SetImage(owner, image);
  PairFrame.SetImage(owner, image);
  Inset.SetImage(owner, image);
}

void CTextPairStyleDesc::SetMargin(int32_t margin) noexcept {
  Pair.First.nMargin = Pair.Second.nMargin = nStateWord = margin;
}

bool CTextPairStyleDesc::bWrite(CBinaryStream& stream) noexcept {
  return CStyleDesc::bWrite(stream) && stream.WriteInt32(uint32_t(kVersionWritten)) && Pair.First.bWrite(stream) &&
         Pair.Second.bWrite(stream) && stream.WriteInt32(uint32_t(Pair.nWord)) && PairFrame.bWrite(stream) &&
         Inset.bWrite(stream) && bWriteSized(stream, [&] { return stream.WriteInt32(uint32_t(nGetMargin())); });
}

void CTextPairStyleDesc::Read(CBinaryStream& stream) noexcept {
  CStyleDesc::Read(stream);
  int32_t version = kOlderRecord;
  if (!bTakeWordIn(stream, kOldestVersion, kNewestVersion, &version)) version = kOlderRecord;
  CTextStyle::Read(stream, Pair.First);
  CTextStyle::Read(stream, Pair.Second);
  Pair.nWord = ReadInt(stream);
  PairFrame.Read(stream);
  if (version > kOlderRecord) Inset.Read(stream);
  Inset.SetNumber(nNumber);
  if (version < kVersionTail) return;
  ReadSized(stream, [&] {
    if (version >= kVersionMargin) CTextPairStyleDesc::SetMargin(ReadInt(stream));
  });
}

CTripleFrameStyleDesc::CTripleFrameStyleDesc() noexcept {
  for (int32_t i = 0; i < kCaptions; ++i) {
    CTextStyle& caption = Captions[i].CaptionStyle;
    caption.bWordBreak = 1;
    caption.nVerticalAlignment = kAlignBottom;
    caption.nFontColour = kCaptionColours[i];
  }
}

void CTripleFrameStyleDesc::SetImage(CField* owner, CImageInterface* image) noexcept {
  CTextPairStyleDesc::SetImage(owner, image);
  for (CLineLimitedCaptionFrame& caption : Captions) caption.SetImage(owner, image);
}

int32_t CTripleFrameStyleDesc::nMaxBorderWidth() const noexcept {
  int32_t widest = 0;
  for (const CLineLimitedCaptionFrame& caption : Captions) widest = std::max(widest, caption.nBorderWidth());
  return widest;
}

bool CTripleFrameStyleDesc::bWrite(CBinaryStream& stream) noexcept {
  if (bCompatible) return CTextPairStyleDesc::bWrite(stream);
  return stream.WriteInt32(uint32_t(kVersionWritten)) &&
         bWriteSized(stream, [&] { return CTextPairStyleDesc::bWrite(stream); }) &&
         bWriteSized(stream, [&] { return bWriteCaptions(stream); });
}

bool CTripleFrameStyleDesc::bWriteCaptions(CBinaryStream& stream) noexcept {
  for (const CLineLimitedCaptionFrame& caption : Captions)
    if (!caption.bWrite(stream)) return false;
  for (uint32_t colour : Colours)
    if (!stream.WriteInt32(colour)) return false;
  return true;
}

void CTripleFrameStyleDesc::Read(CBinaryStream& stream) noexcept {
  if (bCompatible) return CTextPairStyleDesc::Read(stream);
  if (ReadInt(stream) < kVersionWritten) {
    SetPendingError(kErrDescriptionTooOld, kDescriptionModuleName, kDescriptionModuleNumber);
    return;
  }
  ReadSized(stream, [&] { CTextPairStyleDesc::Read(stream); });
  ReadSized(stream, [&] { ReadCaptions(stream); });
}

void CTripleFrameStyleDesc::ReadCaptions(CBinaryStream& stream) noexcept {
  for (CLineLimitedCaptionFrame& caption : Captions) caption.Read(stream);
  for (uint32_t& colour : Colours) colour = stream.ReadInt32();
}
