#pragma once
// CImagePainter: the painter part of the image field. Without an animated
// picture it draws the field's image straight into the paint context,
// placed by the image's display mode and clipped to the field, or the
// escape markup the field shows in place of an image.
#include "controls/standard/image/ControlPart.h"

class CImageField;
class CImageInterface;

class CImagePainter : public CControlPart {
 public:
  explicit CImagePainter(CImageField& field) noexcept : field_(field) {}

  void Paint(const SPaintTarget& paint) noexcept override;
  // The image the field shows, or null.
  CImageInterface* pImagePart() const noexcept;
  // The picture at the context's offset, limited to its clip box; without
  // an image, the markup the field holds as its image name.
  void DrawPicture(const SPaintTarget& paint) noexcept;
  // The field's escape markup drawn by the caption renderer over its area.
  void DrawMarkup(const SPaintTarget& paint) noexcept;

 private:
  CImageField& field_;
};
