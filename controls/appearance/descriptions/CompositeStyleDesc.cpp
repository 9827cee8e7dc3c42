#include "controls/appearance/descriptions/CompositeStyleDesc.h"

#include <new>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

namespace {
constexpr uint32_t kFaceColour = 0xF2000000;

// A list sub-description of the kind with the composite's settings.
CTextPairStyleDesc* pMakeSecond(int32_t kind) noexcept {
  CTextPairStyleDesc* second =
      kind ? new (std::nothrow) CTripleFrameStyleDesc : new (std::nothrow) CTextPairStyleDesc;
  if (!second) return nullptr;
  second->Frame.SetShape(CFrameStyle::kRing);
  second->Frame.nFrameColour = kColourDefaultText;
  second->PairFrame.SetShape(CFrameStyle::kBackgroundOnly);
  return second;
}
}  // namespace

CCompositeStyleDesc::CCompositeStyleDesc() noexcept : pSecond(pMakeSecond(0)) {
  Frame.SetShape(CFrameStyle::kBackgroundOnly);
  ContentFrame.nFrameColour = kFaceColour;
  First.Frame.SetShape(CFrameStyle::kBackgroundOnly);
  First.ContentFrame.SetShape(CFrameStyle::kBackgroundOnly);
  First.Frame.bCaption = 0;
  ExtraFrame.nFrameColour = ExtraFrame.nBackground = kFaceColour;
}

bool CCompositeStyleDesc::SetSubDescriptionKind(int32_t kind) noexcept {
  CTextPairStyleDesc* second = pMakeSecond(kind);
  if (!second) return false;
  pSecond.reset(second);
  return true;
}

void CCompositeStyleDesc::SetImage(CField* owner, CImageInterface* image) noexcept {
  CFontFrameStyleDesc::SetImage(owner, image);
  First.SetImage(owner, image);
  if (pSecond) pSecond->SetImage(owner, image);
  ExtraFrame.SetImage(owner, image);
}

void CCompositeStyleDesc::SetNumber(int32_t number) noexcept {
  CFontFrameStyleDesc::SetNumber(number);
  First.SetNumber(number);
  if (pSecond) pSecond->SetNumber(number);
}

bool CCompositeStyleDesc::bWrite(CBinaryStream& stream) noexcept {
  return pSecond && CFontFrameStyleDesc::bWrite(stream) && stream.WriteInt32(kPartsMarker) && First.bWrite(stream) &&
         pSecond->bWrite(stream) && stream.WriteInt32(nPartsWord) && ExtraFrame.bWrite(stream) &&
         stream.WriteInt32(nExtraColour);
}

void CCompositeStyleDesc::Read(CBinaryStream& stream) noexcept {
  CFontFrameStyleDesc::Read(stream);
  if (!pSecond || !bTakeWord(stream, kPartsMarker)) return;
  First.Read(stream);
  pSecond->Read(stream);
  nPartsWord = stream.ReadInt32();
  ExtraFrame.Read(stream);
  nExtraColour = stream.ReadInt32();
}
