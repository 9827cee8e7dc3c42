// The slider's track and thumb pictures: loaded by name, giving the thumb
// its size, and drawn over the track and thumb rectangles. A picture that
// does not load leaves the built-in look (the field warns of it) and is not
// sought again until its name changes; a loaded one is read again only when
// its name changes or on an explicit reload. Pictures with frames play
// them on the slider's window.
#include "common/component/ImageInterfaces.h"
#include "controls/objectmodel/images/ClippedImageDrawing.h"
#include "controls/objectmodel/images/ImageComponents.h"
#include "controls/standard/slider/SliderField.h"
#include "platform/gdi/Draw.h"

namespace gdi = platform::gdi;

namespace {

// The size of one frame: a picture with frames holds them one under the
// other.
ImageSize FrameSize(CImageInterface* image) noexcept {
  return image ? ImageSize{image->nCellWidth(), image->nCellHeight()} : ImageSize{0, 0};
}

}  // namespace

void CSliderField::LoadPicture(CFieldImageRef& picture, const std::u16string& name) noexcept {
  picture.SetName(name);
  picture.pGetImage();
}

// A picture still loaded from the name it has now is kept: a relayout
// would otherwise read and decode the same file each time.
void CSliderField::RefreshPicture(CFieldImageRef& picture, const std::u16string& name) noexcept {
  if (pWindow && pWindow->bImagesSwitchedOff()) return ReloadPicture(picture, name);
  LoadPicture(picture, name);
}

void CSliderField::ReloadPicture(CFieldImageRef& picture, const std::u16string& name) noexcept {
  picture.SetName(name);
  picture.bLoad(this);
}

void CSliderField::AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept {
  CField::AfterCreate(flags, wParam, lParam);
  track_.StartAnimation();
  thumb_.StartAnimation();
}

void CSliderField::ReloadImages() noexcept {
  ReloadPicture(track_, trackPicture);
  ReloadPicture(thumb_, thumbPicture);
}

CField* CSliderField::UpdateLayoutFromParent() noexcept {
  RefreshPicture(track_, trackPicture);
  RefreshPicture(thumb_, thumbPicture);
  Relayout();
  return CField::UpdateLayoutFromParent();
}

gdi::Rect CSliderField::ThumbSource() noexcept {
  const ImageSize size = FrameSize(thumb_.pGetImage());
  return {0, 0, thumbMode == 2 ? size.width / 2 : size.width, size.height};
}

CSliderField::ThumbExtent CSliderField::GetThumbExtent() noexcept {
  if (!thumb_.pGetImage()) return {kThumbLength, kThumbThickness};
  const gdi::Rect source = ThumbSource();
  return vertical ? ThumbExtent{source.bottom, source.right} : ThumbExtent{source.right, source.bottom};
}

void CSliderField::PaintPictures(platform::ui::Hdc dc) noexcept {
  if (CImageInterface* track = track_.pGetImage()) {
    const ImageSize size = FrameSize(track);
    const gdi::Rect whole{0, 0, size.width, size.height};
    track->SetSourceRect(&whole);
    DrawImageClipped(track, dc, trackRect, trackRect);
  } else {
    gdi::DrawFrameControl(dc, trackRect, gdi::DFC_BUTTON, gdi::DFCS_BUTTONPUSH | gdi::DFCS_PUSHED);
  }
  if (CImageInterface* thumb = thumb_.pGetImage()) {
    const gdi::Rect source = ThumbSource();
    thumb->SetSourceRect(&source);
    DrawImageClipped(thumb, dc, thumbRect, thumbRect);
  } else {
    gdi::DrawFrameControl(dc, thumbRect, gdi::DFC_BUTTON, gdi::DFCS_BUTTONPUSH);
  }
}
