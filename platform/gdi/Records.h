#pragma once
// The drawing records in the device's 32-bit layouts, and the codes that go
// with them. Sizes are pinned: applications read and write these records by
// offset.
#include <cstdint>

#include "platform/gdi/Geometry.h"
#include "platform/gdi/Surface.h"

namespace platform::gdi {

using Hdc = uint32_t;
using Hgdi = uint32_t;  // pen, brush, font, bitmap, region or palette

// Object types (GetObjectType, GetCurrentObject).
inline constexpr uint32_t OBJ_PEN = 1;
inline constexpr uint32_t OBJ_BRUSH = 2;
inline constexpr uint32_t OBJ_DC = 3;
inline constexpr uint32_t OBJ_PAL = 5;
inline constexpr uint32_t OBJ_FONT = 6;
inline constexpr uint32_t OBJ_BITMAP = 7;
inline constexpr uint32_t OBJ_REGION = 8;
inline constexpr uint32_t OBJ_MEMDC = 10;

// Pen styles.
inline constexpr uint32_t PS_SOLID = 0;
inline constexpr uint32_t PS_DASH = 1;
inline constexpr uint32_t PS_DOT = 2;
inline constexpr uint32_t PS_NULL = 5;

// Brush styles.
inline constexpr uint32_t BS_SOLID = 0;
inline constexpr uint32_t BS_NULL = 1;
inline constexpr uint32_t BS_HATCHED = 2;
inline constexpr uint32_t BS_PATTERN = 3;
inline constexpr uint32_t BS_DIBPATTERN = 5;

// Stock objects.
inline constexpr int32_t WHITE_BRUSH = 0;
inline constexpr int32_t LTGRAY_BRUSH = 1;
inline constexpr int32_t GRAY_BRUSH = 2;
inline constexpr int32_t DKGRAY_BRUSH = 3;
inline constexpr int32_t BLACK_BRUSH = 4;
inline constexpr int32_t NULL_BRUSH = 5;
inline constexpr int32_t WHITE_PEN = 6;
inline constexpr int32_t BLACK_PEN = 7;
inline constexpr int32_t NULL_PEN = 8;
inline constexpr int32_t SYSTEM_FONT = 13;
inline constexpr int32_t DEFAULT_PALETTE = 15;
inline constexpr int32_t kStockObjectCount = 16;

// Background modes, polygon fill modes, stretch modes.
inline constexpr int32_t TRANSPARENT = 1;
inline constexpr int32_t OPAQUE = 2;
inline constexpr int32_t ALTERNATE = 1;
inline constexpr int32_t WINDING = 2;

// Bitmap compressions and colour-table usage.
inline constexpr uint32_t BI_RGB = 0;
inline constexpr uint32_t BI_BITFIELDS = 3;
inline constexpr uint32_t DIB_RGB_COLORS = 0;
inline constexpr uint32_t DIB_PAL_COLORS = 1;

struct LogPen {
  uint32_t style;
  Point width;  // x is the width
  ColourRef colour;
};
static_assert(sizeof(LogPen) == 16);

struct LogBrush {
  uint32_t style;
  ColourRef colour;
  int32_t hatch;
};
static_assert(sizeof(LogBrush) == 12);

// BITMAP: type 0, width, height, bytes per row (even), planes, bits per pixel,
// the bits of a DIB section (else null).
struct BitmapRecord {
  int32_t type;
  int32_t width;
  int32_t height;
  int32_t widthBytes;
  uint16_t planes;
  uint16_t bitsPixel;
  uint32_t bits;  // address, as a 32-bit value
};
static_assert(sizeof(BitmapRecord) == 24);

struct BitmapInfoHeader {
  uint32_t size;  // 40
  int32_t width;
  int32_t height;  // > 0 bottom-up, < 0 top-down
  uint16_t planes;
  uint16_t bitCount;
  uint32_t compression;
  uint32_t sizeImage;
  int32_t xPelsPerMeter;
  int32_t yPelsPerMeter;
  uint32_t clrUsed;
  uint32_t clrImportant;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

struct RgbQuad {
  uint8_t blue;
  uint8_t green;
  uint8_t red;
  uint8_t reserved;
};
static_assert(sizeof(RgbQuad) == 4);

// BITMAPINFO: the header, then the colour table (or three masks for
// BI_BITFIELDS).
struct BitmapInfo {
  BitmapInfoHeader header;
  RgbQuad colours[1];
};
static_assert(sizeof(BitmapInfo) == 44);

// Font weights, charsets, qualities.
inline constexpr int32_t FW_NORMAL = 400;
inline constexpr int32_t FW_BOLD = 700;
inline constexpr uint8_t ANSI_CHARSET = 0;
inline constexpr uint8_t DEFAULT_CHARSET = 1;
inline constexpr uint8_t SYMBOL_CHARSET = 2;
inline constexpr uint8_t GB2312_CHARSET = 134;
inline constexpr uint8_t NONANTIALIASED_QUALITY = 3;
inline constexpr uint8_t ANTIALIASED_QUALITY = 4;
inline constexpr uint8_t CLEARTYPE_QUALITY = 5;

struct LogFont {
  int32_t height;
  int32_t width;
  int32_t escapement;
  int32_t orientation;
  int32_t weight;
  uint8_t italic;
  uint8_t underline;
  uint8_t strikeOut;
  uint8_t charSet;
  uint8_t outPrecision;
  uint8_t clipPrecision;
  uint8_t quality;
  uint8_t pitchAndFamily;
  char16_t faceName[32];
};
static_assert(sizeof(LogFont) == 92);

struct TextMetric {
  int32_t height;
  int32_t ascent;
  int32_t descent;
  int32_t internalLeading;
  int32_t externalLeading;
  int32_t aveCharWidth;
  int32_t maxCharWidth;
  int32_t weight;
  int32_t overhang;
  int32_t digitizedAspectX;
  int32_t digitizedAspectY;
  char16_t firstChar;
  char16_t lastChar;
  char16_t defaultChar;
  char16_t breakChar;
  uint8_t italic;
  uint8_t underlined;
  uint8_t struckOut;
  uint8_t pitchAndFamily;
  uint8_t charSet;
};
static_assert(sizeof(TextMetric) == 60);

// GradientFill's vertices (16-bit channels) and rectangles.
struct TriVertex {
  int32_t x;
  int32_t y;
  uint16_t red;
  uint16_t green;
  uint16_t blue;
  uint16_t alpha;
};
static_assert(sizeof(TriVertex) == 16);

struct GradientRect {
  uint32_t upperLeft;
  uint32_t lowerRight;
};
static_assert(sizeof(GradientRect) == 8);

struct GradientTriangle {
  uint32_t vertex1;
  uint32_t vertex2;
  uint32_t vertex3;
};
static_assert(sizeof(GradientTriangle) == 12);

inline constexpr uint32_t GRADIENT_FILL_RECT_H = 0;
inline constexpr uint32_t GRADIENT_FILL_RECT_V = 1;
inline constexpr uint32_t GRADIENT_FILL_TRIANGLE = 2;

}  // namespace platform::gdi
