// The slider's track and thumb pictures: loaded by name, giving the thumb
// its size, and drawn over the track and thumb rectangles. A picture that
// does not load leaves the built-in look (the field warns of it); a loaded
// one is read again only when its name changes or on an explicit reload.
#include "common/component/ImageInterfaces.h"
#include "controls/objectmodel/images/ClippedImageDrawing.h"
#include "controls/standard/image/ImageObjects.h"
#include "controls/standard/slider/SliderField.h"
#include "platform/gdi/Draw.h"

namespace gdi = platform::gdi;

CSliderField::~CSliderField() {
  ReleaseImageObject(track_.image);
  ReleaseImageObject(thumb_.image);
}

void CSliderField::LoadPicture(Picture& picture, const std::u16string& name) noexcept {
  ReleaseImageObject(picture.image);
  picture.loadedName.clear();
  if (name.empty()) return;
  LoadImageFile(name.c_str(), &picture.image, nullptr, nullptr);
  if (picture.image) picture.loadedName = name;
}

// A picture still loaded from the name it has now is kept: a relayout
// would otherwise read and decode the same file each time.
void CSliderField::RefreshPicture(Picture& picture, const std::u16string& name) noexcept {
  const bool switchedOff = pWindow && pWindow->bImagesSwitchedOff();
  if (picture.image && picture.loadedName == name && !switchedOff) return;
  LoadPicture(picture, name);
}

void CSliderField::ReloadImages() noexcept {
  LoadPicture(track_, trackPicture);
  LoadPicture(thumb_, thumbPicture);
}

CField* CSliderField::UpdateLayoutFromParent() noexcept {
  RefreshPicture(track_, trackPicture);
  RefreshPicture(thumb_, thumbPicture);
  Relayout();
  return CField::UpdateLayoutFromParent();
}

gdi::Rect CSliderField::ThumbSource() noexcept {
  const ImageSize size = SizeOfImage(thumb_.image);
  return {0, 0, thumbMode == 2 ? size.width / 2 : size.width, size.height};
}

CSliderField::ThumbExtent CSliderField::GetThumbExtent() noexcept {
  if (!thumb_.image) return {kThumbLength, kThumbThickness};
  const gdi::Rect source = ThumbSource();
  return vertical ? ThumbExtent{source.bottom, source.right} : ThumbExtent{source.right, source.bottom};
}

void CSliderField::PaintPictures(platform::ui::Hdc dc) noexcept {
  if (track_.image) {
    const ImageSize size = SizeOfImage(track_.image);
    const gdi::Rect whole{0, 0, size.width, size.height};
    track_.image->SetSourceRect(&whole);
    DrawImageClipped(track_.image, dc, trackRect, trackRect);
  } else {
    gdi::DrawFrameControl(dc, trackRect, gdi::DFC_BUTTON, gdi::DFCS_BUTTONPUSH | gdi::DFCS_PUSHED);
  }
  if (thumb_.image) {
    const gdi::Rect source = ThumbSource();
    thumb_.image->SetSourceRect(&source);
    DrawImageClipped(thumb_.image, dc, thumbRect, thumbRect);
  } else {
    gdi::DrawFrameControl(dc, thumbRect, gdi::DFC_BUTTON, gdi::DFCS_BUTTONPUSH);
  }
}
