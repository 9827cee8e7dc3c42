#pragma once
// CImageLikeField: what the fields that show a picture share: the natural
// size of the picture and the way to their image part (the picture their
// painter part draws).
#include "controls/objectmodel/images/ImageComponents.h"

class CControlPart;
class CImageInterface;

class CImageLikeField {
 public:
  virtual ~CImageLikeField() = default;

  // The field's painter part; null while it has none.
  virtual CControlPart* pControlPart() noexcept = 0;
  // The field lays itself out again after its natural size changed.
  virtual void RelayoutForNaturalSize() noexcept = 0;
  // The field takes a new image in place of its image part (a reference
  // handed over).
  virtual void TakeTurnedImage(CImageInterface* image) noexcept = 0;

  // The field's control part, then its image part; null at any missing step.
  CImageInterface* pGetImagePart() noexcept;
  // The image part's pixel description gives the size, else its own size
  // query; no image part gives 0 x 0.
  void UpdateNaturalSize() noexcept;
  // Turns the image part upright as an orientation code (1 to 8) says: its
  // pixels (24 or 32 bits a pixel) turned become a new image the field
  // takes, then the natural size follows. False when nothing was turned:
  // code 1 or unknown, no image part, or pixels that cannot be turned.
  bool ApplyOrientation(int32_t orientation) noexcept;
  const ImageSize& NaturalSize() const noexcept { return naturalSize_; }

 protected:
  ImageSize naturalSize_;
};
