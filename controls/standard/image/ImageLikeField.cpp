#include "controls/standard/image/ImageLikeField.h"

#include "common/component/ImageInterfaces.h"
#include "controls/standard/image/ImagePainter.h"

CImageInterface* CImageLikeField::pGetImagePart() noexcept {
  auto* painter = dynamic_cast<CImagePainter*>(pControlPart());
  return painter ? painter->pImagePart() : nullptr;
}

void CImageLikeField::UpdateNaturalSize() noexcept {
  CImageInterface* image = pGetImagePart();
  naturalSize_ = {};
  if (!image) return;
  ImageBitmapDescription description;
  if (image->bBitmapDescription(&description)) {
    naturalSize_ = {description.width, description.height};
    return;
  }
  int32_t size[2] = {0, 0};
  image->GetSize(size);
  naturalSize_ = {size[0], size[1]};
}
