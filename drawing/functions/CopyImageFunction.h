#pragma once
// The copy of one destination's image into another: a part of the source
// picture drawn into a part of the target, at its size when the parts are
// the same whole picture, else stretched.
#include <cstdint>

class CImageFactory;
class IDrawingDestination;

// Rectangles {x, y, width, height}; a width or height of -1 is the
// picture's (source) or the target's (target). False when a picture,
// surface or settings object is missing.
struct CopyRects {
  int32_t source[4] = {0, 0, -1, -1};
  int32_t target[4] = {0, 0, -1, -1};
};
bool bCopyImage(CImageFactory* factory, IDrawingDestination* source, IDrawingDestination* target,
                const CopyRects& rects) noexcept;
