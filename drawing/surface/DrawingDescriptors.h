#pragma once
// The descriptors callers build for the drawing surface: pens, brushes and
// the geometry records (points {x, y}, rectangles {x, y, width, height} of
// signed 32-bit device pixels). Colours are the component's colour values.
#include <cstdint>

struct DrawPoint {
  int32_t x;
  int32_t y;
};

struct DrawRect {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

// Pen styles (2 to 4 are drawn solid; 5 invisible; 6 none).
enum PenStyle : int32_t {
  kPenSolid = 0,
  kPenDash = 1,
  kPenInvisible = 5,
  kPenNone = 6,
};

struct PenDesc {
  uint32_t size = 56;
  int32_t style = kPenSolid;
  int32_t width = 1;
  uint32_t colour = 0;
  uint32_t word16 = 0;
  uint32_t alpha = 255;
  uint32_t word24 = 0;
  uint32_t word28 = 2;
  double limit = 10.0;
  uint32_t tail[4] = {0, 0, 0, 0};
};
static_assert(sizeof(PenDesc) == 56);

// Brush styles: solid, hollow; any other gives no brush.
enum BrushStyle : int32_t {
  kBrushSolid = 0,
  kBrushHollow = 3,
};

struct BrushDesc {
  const void* table = nullptr;  // the descriptor object's interface
  uint32_t size = 24;
  int32_t style = kBrushSolid;
  int32_t hatch = 6;
  uint32_t colour = 0;
  uint32_t alpha = 255;
};

// How a copy of an area blends (this surface copies plainly).
struct BlendDesc {
  uint32_t size = 12;
  uint32_t value = 0;
  uint32_t alpha = 255;
};

// The pen's style once its colour and width are taken into account: none
// for a transparent colour or a width below 1.
int32_t nEffectivePenStyle(const PenDesc& pen) noexcept;
