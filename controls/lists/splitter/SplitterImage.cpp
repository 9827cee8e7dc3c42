// The splitter's bar: its background frame, and the images it may show:
// its own (property 52), loaded
// by name for the field's window on the first paint and drawn over the
// whole bar with the splitter's image settings, and the pattern of an
// image frame (property 54).
#include "controls/appearance/base/PaintTarget.h"
#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/lists/splitter/SavedPositionField28.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/images/ImageComponents.h"
#include "controls/standard/image/ImageObjects.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;

void CSavedPositionField28::ReleaseBarImage() noexcept {
  ReleaseImageObject(image_);
  imageFailed_ = false;
}

void CSavedPositionField28::LoadBarImage() noexcept {
  if (imageName.empty() || image_ || imageFailed_) return;
  LoadImageFile(imageName.c_str(), &image_, nullptr, nullptr);
  imageFailed_ = !image_;
}

// The background frame with the caption, then the image over the bar.
void CSavedPositionField28::PaintContent(ui::Hdc dc) noexcept {
  if (style_) {
    style_->Frame.SetRect(0, 0, nClientWidth, nClientHeight);
    style_->Frame.DrawWithCaption(SPaintTarget{dc, 0, 0}, pszCaption, bIsDisabled());
  }
  LoadBarImage();
  const ImageSize size = SizeOfImage(image_);
  if (!image_ || size.width <= 0 || size.height <= 0) return;
  const platform::gdi::Rect bar{0, 0, nClientWidth, nClientHeight};
  DrawImageObject(image_, dc, {0, 0, size.width, size.height}, bar, bar, imageSettings.nDisplayMode,
                  imageSettings.nSecondMode);
}

// A new name is loaded again at once while the bar is shown.
ILanguageObject* CSavedPositionField28::SetProperty52(CTypedValue* value) noexcept {
  imageName = TextOf(value);
  ReleaseBarImage();
  if (!hWnd()) return this;
  LoadBarImage();
  ui::InvalidateRect(hWnd(), nullptr, true);
  return this;
}

ILanguageObject* CSavedPositionField28::GetProperty52(CTypedValue* out) noexcept {
  out->SetString(imageName.c_str());
  return this;
}

// The pattern is the background frame's image, for a frame of images only.
ILanguageObject* CSavedPositionField28::SetProperty54(CTypedValue* value) noexcept {
  if (!style_ || style_->Frame.nShape != CFrameStyle::kImage) return this;
  style_->Frame.bSetPattern(TextOf(value));
  if (hWnd()) Invalidate(nullptr, 0);
  return this;
}

ILanguageObject* CSavedPositionField28::GetProperty54(CTypedValue* out) noexcept {
  const bool pattern = style_ && style_->Frame.nShape == CFrameStyle::kImage;
  out->SetString(pattern ? style_->Frame.pszImageName.c_str() : u"");
  return this;
}
