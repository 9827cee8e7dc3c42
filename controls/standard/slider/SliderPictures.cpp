// The slider's track and thumb pictures: loaded by name, giving the thumb
// its size, and drawn over the track and thumb rectangles. A picture that
// does not load leaves the built-in look (the field warns of it).
#include "common/component/ImageInterfaces.h"
#include "controls/objectmodel/images/ClippedImageDrawing.h"
#include "controls/standard/image/ImageObjects.h"
#include "controls/standard/slider/SliderField.h"
#include "platform/gdi/Draw.h"

namespace gdi = platform::gdi;

CSliderField::~CSliderField() {
  ReleaseImageObject(trackImage_);
  ReleaseImageObject(thumbImage_);
}

void CSliderField::LoadPicture(const std::u16string& name, CImageInterface*& image) noexcept {
  ReleaseImageObject(image);
  if (!name.empty()) LoadImageFile(name.c_str(), &image, nullptr, nullptr);
}

void CSliderField::ReloadImages() noexcept {
  LoadPicture(trackPicture, trackImage_);
  LoadPicture(thumbPicture, thumbImage_);
}

CField* CSliderField::UpdateLayoutFromParent() noexcept {
  ReloadImages();
  Relayout();
  return CField::UpdateLayoutFromParent();
}

gdi::Rect CSliderField::ThumbSource() noexcept {
  const ImageSize size = SizeOfImage(thumbImage_);
  return {0, 0, thumbMode == 2 ? size.width / 2 : size.width, size.height};
}

CSliderField::ThumbExtent CSliderField::GetThumbExtent() noexcept {
  if (!thumbImage_) return {kThumbLength, kThumbThickness};
  const gdi::Rect source = ThumbSource();
  return vertical ? ThumbExtent{source.bottom, source.right} : ThumbExtent{source.right, source.bottom};
}

void CSliderField::PaintPictures(platform::ui::Hdc dc) noexcept {
  if (trackImage_) {
    const ImageSize size = SizeOfImage(trackImage_);
    const gdi::Rect whole{0, 0, size.width, size.height};
    trackImage_->SetSourceRect(&whole);
    DrawImageClipped(trackImage_, dc, trackRect, trackRect);
  } else {
    gdi::DrawFrameControl(dc, trackRect, gdi::DFC_BUTTON, gdi::DFCS_BUTTONPUSH | gdi::DFCS_PUSHED);
  }
  if (thumbImage_) {
    const gdi::Rect source = ThumbSource();
    thumbImage_->SetSourceRect(&source);
    DrawImageClipped(thumbImage_, dc, thumbRect, thumbRect);
  } else {
    gdi::DrawFrameControl(dc, thumbRect, gdi::DFC_BUTTON, gdi::DFCS_BUTTONPUSH);
  }
}
