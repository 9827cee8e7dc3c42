#include "controls/appearance/descriptions/ImageSetStyleDesc.h"

#include <new>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

namespace {
constexpr uint32_t kSharedDisplayMode = 2;
constexpr uint32_t kColourCodes[CImageSetStyleDesc::kColours] = {0xF1000000, 0xF3000000, 0xF2000000, 0xF4800000,
                                                                 0xF3800000, 0xF1800000, 0xF4000000};
}  // namespace

CImageSetStyleDesc::CImageSetStyleDesc() noexcept : pSharedImage(new (std::nothrow) CImageSettingsRef) {
  Frame.bCaption = 0;
  if (pSharedImage) pSharedImage->nDisplayMode = kSharedDisplayMode;
  for (int32_t i = 0; i < kColours; ++i) Colours[i] = nColourToRgb(kColourCodes[i]);
}

CImageSetStyleDesc::~CImageSetStyleDesc() {
  if (pSharedImage) pSharedImage->Release();
}

void CImageSetStyleDesc::SetImage(CField* owner, CImageInterface* image) noexcept {
  CStyleDesc::SetImage(owner, image);
  ImageFrame.SetImage(owner, image);
  SecondFrame.SetImage(owner, image);
}

bool CImageSetStyleDesc::bWrite(CBinaryStream& stream) noexcept {
  return CStyleDesc::bWrite(stream) && FirstImage.bWrite(stream) && SecondImage.bWrite(stream) &&
         stream.WriteInt32(kWithFrames) && stream.WriteInt32(nColour) && ImageFrame.bWrite(stream) &&
         SecondFrame.bWrite(stream);
}

void CImageSetStyleDesc::Read(CBinaryStream& stream) noexcept {
  CStyleDesc::Read(stream);
  FirstImage.Read(stream);
  SecondImage.Read(stream);
  const uint32_t frames = stream.ReadInt32();
  nColour = stream.ReadInt32();
  if (frames == kWithFrames) {
    ImageFrame.Read(stream);
    SecondFrame.Read(stream);
  }
  if (pSharedImage) static_cast<CImageSettings&>(*pSharedImage) = SecondImage;
}
