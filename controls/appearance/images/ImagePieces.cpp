/*
 * Narrows the image interface to two plain calls: the size is read through a two-element array,
 * width first, and both rectangles are set on the image before it draws.
 */
#include "controls/appearance/images/ImagePieces.h"

#include "common/component/ImageInterfaces.h"

SImageSize ImageSizeOf(CImageInterface* image) noexcept {
  int32_t size[2] = {0, 0};
  image->GetSize(size);
  return {size[0], size[1]};
}

void DrawImagePiece(CImageInterface* image, platform::ui::Hdc dc, const platform::ui::Rect& source,
                    const platform::ui::Rect& target) noexcept {
  image->SetSourceRect(&source);
  image->SetDestRect(&target);
  image->bDraw(dc);
}
