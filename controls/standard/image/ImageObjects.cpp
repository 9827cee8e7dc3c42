#include "controls/standard/image/ImageObjects.h"

#include "common/component/ImageInterfaces.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"

namespace gdi = platform::gdi;

ImageSize SizeOfImage(CImageInterface* image) noexcept {
  int32_t size[2] = {0, 0};
  if (image) image->GetSize(size);
  return {size[0], size[1]};
}

uint64_t nImageBytes(CImageInterface* image) noexcept {
  if (!image) return 0;
  const ImageSize size = SizeOfImage(image);
  if (size.width <= 0 || size.height <= 0) return 0;
  const int32_t bits = image->nBitsPerPixel();
  return uint64_t(size.width) * uint64_t(size.height) * uint64_t(bits > 0 ? bits : 0) / 8;
}

int32_t nImageFrameCount(CImageInterface* image) noexcept { return image ? image->nImageCount() : 0; }

int32_t nSelectedImageFrame(CImageInterface* image) noexcept { return image ? image->nSelectedImage() : 0; }

void SelectImageFrame(CImageInterface* image, int32_t index) noexcept {
  if (image) image->SelectImage(index);
}

bool bImageAnimates(CImageInterface* image) noexcept { return image && image->bAnimates(); }

bool bIsGifImage(CImageInterface* image) noexcept {
  constexpr int32_t kGifKind = 3;
  return image && image->nKind() == kGifKind;
}

bool bImageFramesTick(CImageInterface* image, uint32_t timerId) noexcept {
  return image && image->nAnimationTick(timerId) != 0;
}

void StopImageFrames(CImageInterface* image) noexcept {
  if (image) image->AnimationStop();
}

void ChooseIconSize(CImageInterface* image, int32_t width, int32_t height) noexcept {
  constexpr int32_t kIconKind = 9;
  if (!image || image->nKind() != kIconKind) return;
  const int32_t count = image->nImageCount();
  if (count <= 1 || !image->SelectImage(0)) return;
  const auto fits = [&](const ImageSize& s) { return s.width <= width && s.height <= height; };
  ImageSize smallestSize = SizeOfImage(image), bestSize = smallestSize;
  int32_t smallest = 0, best = fits(smallestSize) ? 0 : -1;
  for (int32_t i = 1; i < count; ++i) {
    if (!image->SelectImage(i)) continue;
    const ImageSize size = SizeOfImage(image);
    if (size.width < smallestSize.width && size.height < smallestSize.height) smallest = i, smallestSize = size;
    if (fits(size) && (best < 0 || size.height > bestSize.height || size.width > bestSize.width))
      best = i, bestSize = size;
  }
  image->SelectImage(best >= 0 ? best : smallest);
}

void ReleaseImageObject(CImageInterface*& image) noexcept {
  if (image) image->Release();
  image = nullptr;
}

CImageInterface* pHoldImageObject(CImageInterface* image) noexcept {
  if (image) image->AddRef();
  return image;
}

void DrawImageObject(CImageInterface* image, platform::ui::Hdc dc, const gdi::Rect& source, const gdi::Rect& target,
                     const gdi::Rect& clip, uint32_t mode, uint32_t secondMode) noexcept {
  if (!image || !dc) return;
  if (CImageSettings* settings = image->pSettings()) {  // a reference added
    settings->SetDisplayMode(mode);
    settings->SetSecondMode(secondMode);
    settings->SetCellCounts(1, 1);
    settings->Release();
  }
  image->SetSourceRect(&source);
  image->SetDestRect(&target);
  const int32_t saved = gdi::SaveDc(dc);
  gdi::IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  image->bDraw(dc);
  gdi::RestoreDc(dc, saved);
}
