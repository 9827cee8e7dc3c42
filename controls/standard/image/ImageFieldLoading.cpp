// The image field's image: loaded by name or from bytes, taken from a
// value, and the part of it that is shown.
#include <algorithm>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/appearance/base/PaintTarget.h"
#include "controls/appearance/markup/CaptionRenderer.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/image/ImageField.h"
#include "controls/standard/image/ImageObjects.h"

namespace {

bool bIsMarkup(const std::u16string& text) noexcept { return text.find(kMarkupEscape) != std::u16string::npos; }

bool bIsTextType(uint8_t type) noexcept {
  return type == kTypeString || type == 20 || type == kTypeWideChar || type == kTypeOwnWideText;
}

// A long text holding a control character cannot be a path: it is image
// data carried in a text. A long path is a name like any other.
bool bHoldsControlCharacter(const void* content, uint32_t size) noexcept {
  const auto* units = static_cast<const char16_t*>(content);
  uint32_t count = size / 2;
  if (count && units[count - 1] == 0) --count;  // the terminator
  return std::any_of(units, units + count, [](char16_t c) { return c < 32; });
}

// The value's bytes when it is image data rather than a name.
bool bImageData(CTypedValue* value, const uint8_t** bytes, uint32_t* size) noexcept {
  const void* content = nullptr;
  if (value->nGetContentSize(size) != 0 || value->nGetContentPtr(&content) != 0 || !content) return false;
  *bytes = static_cast<const uint8_t*>(content);
  const uint8_t type = value->nLowType();
  if (bIsTextType(type)) return *size >= CImageField::kDataTextSize && bHoldsControlCharacter(content, *size);
  return *size > CImageField::kLongestName && type == kTypeBuffer;
}

}  // namespace

void CImageField::ReleaseImage() noexcept {
  StopAnimation();
  imageFrame.SetImageObject(nullptr);
  ReleaseImageObject(image_);
  naturalSize_ = {};
  ComputeShownRect();
}

void CImageField::KeepImage(CImageInterface* loaded, const ImageSize&) noexcept {
  ReleaseImage();
  image_ = loaded;
  ChooseIconSize(image_, nClientWidth, nClientHeight);
  UpdateNaturalSize();
  if (bImageFrameOn) imageFrame.SetImageObject(image_);
  ComputeShownRect();
  StartAnimation();
  Repaint();
}

bool CImageField::bLoadByName(const std::u16string& name, OnFailure failure) noexcept {
  imageName = name;
  if (bIsMarkup(name)) {
    Repaint();
    return false;
  }
  CImageInterface* loaded = nullptr;
  ImageSize size;
  if (!name.empty()) LoadImageFile(name.c_str(), &loaded, &size, nullptr);
  if (loaded) {
    KeepImage(loaded, size);
    return true;
  }
  if (failure == OnFailure::kClear) ReleaseImage();
  Repaint();
  return false;
}

bool CImageField::bLoadFromBuffer(const uint8_t* bytes, uint32_t size, OnFailure failure) noexcept {
  CApplication* application = pTheApplication();
  CImageInterface* loaded = nullptr;
  ImageSize loadedSize;
  if (application) application->bLoadImageBlockThroughModule(bytes, size, &loaded, &loadedSize, nullptr);
  if (loaded) {
    imageName.clear();
    KeepImage(loaded, loadedSize);
    return true;
  }
  if (failure == OnFailure::kClear) ReleaseImage();
  Repaint();
  return false;
}

bool CImageField::bDrawMarkupOnDrawing(const std::u16string& text) noexcept {
  if (!drawing_.bHasImage() || !bIsMarkup(text)) return false;
  imageName = text;
  SPaintTarget paint;
  paint.dc = drawing_.hImageDc();
  painter_.DrawMarkup(paint);
  Repaint();
  return true;
}

bool CImageField::bAssignValue(CTypedValue* value, OnFailure failure) noexcept {
  if (!value) return false;
  if (bDrawMarkupOnDrawing(TextOf(value))) return false;
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
  const bool loaded =
      bImageData(value, &bytes, &size) ? bLoadFromBuffer(bytes, size, failure) : bLoadByName(TextOf(value), failure);
  // A GIF given as a value plays its frames without being asked.
  if (loaded && bIsGifImage(image_)) SetAnimationOn(true);
  return loaded;
}

void CImageField::ComputeShownRect() noexcept {
  const int32_t width = std::max(naturalSize_.width, 0), height = std::max(naturalSize_.height, 0);
  const auto clampTo = [](int64_t v, int32_t limit) { return int32_t(std::clamp<int64_t>(v, 0, limit)); };
  const int64_t right = nSourceWidth == -1 ? width : int64_t(nSourceX) + nSourceWidth;
  const int64_t bottom = nSourceHeight == -1 ? height : int64_t(nSourceY) + nSourceHeight;
  shown_ = {clampTo(nSourceX, width), clampTo(nSourceY, height), clampTo(right, width), clampTo(bottom, height)};
  if (!animation_ || !animation_->bIsAnimated() || gridColumns_ < 1 || gridRows_ < 1) return;
  // An animated strip shows one image of its grid over that part.
  const int64_t cellWidth = (shown_.right - shown_.left) / gridColumns_;
  const int64_t cellHeight = (shown_.bottom - shown_.top) / gridRows_;
  const int64_t image = std::clamp<int64_t>(gridImage_, 0, int64_t(gridColumns_) * gridRows_ - 1);
  const int32_t left = int32_t(shown_.left + image % gridColumns_ * cellWidth);
  const int32_t top = int32_t(shown_.top + image / gridColumns_ * cellHeight);
  shown_ = {left, top, int32_t(left + cellWidth), int32_t(top + cellHeight)};
}

ImageSize CImageField::NaturalFieldSize() noexcept {
  ImageSize size{nWidth, nHeight};
  if (bImageFrameOn || !image_) return size;
  const uint32_t mode = settings.nDisplayMode & kModeBits;
  if (mode == 3 || mode == 4) return size;
  return {int32_t(naturalSize_.width * dZoom * 0.01), int32_t(naturalSize_.height * dZoom * 0.01)};
}
