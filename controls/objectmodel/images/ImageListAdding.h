#pragma once
// Pictures added to a platform image list (the buttons of toolbars and menu
// bars): drawn into a bitmap of the list's size over the key colour, which
// becomes the mask unless the picture has no transparency.
#include <cstdint>

class CImageInterface;

struct ImageListRecord {
  uint32_t list = 0;
  int32_t width = 0, height = 0;
};

// The index of the painter's picture in the list, or -1.
int32_t nAddToImageList(const ImageListRecord& record, CImageInterface* painter) noexcept;
