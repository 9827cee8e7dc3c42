#pragma once
// Drawing a loaded image into a rectangle, cut to a clip rectangle; the
// device context's clip is given back afterwards.
#include "platform/ui/Types.h"

class CImageInterface;

void DrawImageClipped(CImageInterface* image, platform::ui::Hdc dc, const platform::ui::Rect& target,
                      const platform::ui::Rect& clip) noexcept;
