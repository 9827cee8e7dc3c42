#pragma once
// The records every caller of the drawing component's surface builds:
// pens, brushes, text formats and the geometry records (points {x, y},
// rectangles {x, y, width, height} of signed 32-bit device pixels). Colours
// are the drawing component's colour values. Fields keep their order.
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

// How text is laid out. A field is read only when `size` reaches it: the
// no-prefix flag from 44 bytes (else 1), the style marker above 60 (else
// -1), the character spacing above 64 (else -1), the advances above 68.
struct TextFormatDesc {
  uint32_t size = 72;
  int32_t vertical = 0;    // 0 top, 1 centre, 2 bottom
  int32_t horizontal = 0;  // 0 left, 1 centre, 2 right
  int32_t multiLine = 1;
  int32_t wordBreak = 0;
  int32_t clip = 0;
  uint32_t word24 = 0;
  uint32_t word28 = 0;
  uint32_t colour = 0;
  uint32_t alpha = 255;
  int32_t noPrefix = 1;
  uint32_t word44 = 0;
  int32_t word48 = -1;
  uint32_t word52 = 0;
  uint32_t word56 = 0;
  int32_t styleMarker = -1;
  int32_t spacing = -1;
  const int32_t* advances = nullptr;
};
static_assert(sizeof(void*) != 4 || sizeof(TextFormatDesc) == 72);

// How a copy of an area blends (this surface copies plainly).
struct BlendDesc {
  uint32_t size = 12;
  uint32_t value = 0;
  uint32_t alpha = 255;
};
