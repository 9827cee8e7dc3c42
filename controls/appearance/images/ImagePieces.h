#pragma once
// The size of a loaded image and the drawing of a piece of it, for the
// styles whose own headers hold the appearance's image settings (which
// share their name with the image component's settings interface).
#include <cstdint>

#include "platform/ui/Types.h"

class CImageInterface;

struct SImageSize {
  int32_t width = 0;
  int32_t height = 0;
};

SImageSize ImageSizeOf(CImageInterface* image) noexcept;
// The source rectangle of the image drawn into the target rectangle.
void DrawImagePiece(CImageInterface* image, platform::ui::Hdc dc, const platform::ui::Rect& source,
                    const platform::ui::Rect& target) noexcept;
