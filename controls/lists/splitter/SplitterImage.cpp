// The image a splitter may show on its bar (property 52): loaded by name
// for the field's window on the first paint, drawn over the whole bar with
// the splitter's image settings.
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

void CSavedPositionField28::PaintContent(ui::Hdc dc) noexcept {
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
