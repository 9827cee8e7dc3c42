#pragma once
// Gradient fills of the drawing surface: two to four colours along any
// angle through the platform's gradient fill, and, where the platform has
// none (or the caller asks for no hardware), a solid fill or one-pixel
// bands from the first colour at the top to the second at the bottom.
#include <cstdint>

#include "drawing/surface/DrawingDescriptors.h"
#include "platform/gdi/Records.h"

struct GradientDesc {
  uint32_t size = 64;
  uint32_t colour1 = 0;
  uint32_t alpha1 = 255;
  uint32_t colour2 = 0;
  uint32_t alpha2 = 255;
  uint32_t noHardware = 0;  // not 0: the two-colour vertical fill goes in bands
  uint32_t angleGiven = 0;  // 0: an angle of 0 is the default, top to bottom
  uint32_t reserved = 0;
  double angle = 0;
  uint32_t colourCount = 2;
  uint32_t colour3 = 0;
  uint32_t colour4 = 0;
  uint32_t position3 = 0;  // percent
  uint32_t position4 = 0;
};

// The platform's gradient fill, or none.
using GradientFillFn = bool (*)(platform::gdi::Hdc, const platform::gdi::TriVertex*, uint32_t, const void*, uint32_t,
                                uint32_t) noexcept;

class CDrawingSurface;

// Fills `rect` on the device context the surface lent (the bands and the
// solid fallback go through the surface's polygons and rectangles).
void FillGradient(CDrawingSurface& surface, platform::gdi::Hdc dc, GradientFillFn gradientFill,
                  const GradientDesc& gradient, const DrawRect& rect) noexcept;

// The colour of each channel: `first` weighted by `share` percent, `second`
// by the rest.
uint32_t nBlendColour(uint32_t first, uint32_t second, int32_t share) noexcept;
