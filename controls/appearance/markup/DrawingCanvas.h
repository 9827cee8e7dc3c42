#pragma once
// CDrawingCanvas: the pen and brush state of a markup drawing and its
// primitives (lines, rectangles, ellipses), drawn on a device context with
// the canvas origin added to every coordinate.
#include <cstdint>

#include "platform/ui/Types.h"

struct CanvasPen {
  uint32_t style = 5;  // 0 solid, 5 none
  int32_t width = 1;
  uint32_t colour = 0;
  uint8_t alpha = 255;
  int32_t join = 2;
  double miter = 10.0;
};

struct CanvasBrush {
  uint32_t style = 1;  // 0 solid, 1 none
  uint32_t colour = 0;
  uint8_t alpha = 255;
};

class CDrawingCanvas {
 public:
  static constexpr int32_t kCopyPen = 13;
  static constexpr uint32_t kSolid = 0, kNoPen = 5, kNoBrush = 1;
  static constexpr uint32_t kColourNotSet = 0xFBADC0DE;

  // Not-set gives the current pen; a transparent colour or width 0 no pen.
  CanvasPen BuildPen(uint32_t colour, int32_t width) const noexcept;
  // Not-set gives the current brush; a transparent colour no brush.
  CanvasBrush BuildBrush(uint32_t colour) const noexcept;
  void SetPen(const CanvasPen& pen) noexcept { Pen = pen; }

  void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) noexcept;
  void DrawRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t fill, uint32_t outline) noexcept;
  void DrawEllipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t fill, uint32_t outline) noexcept;

  int32_t nRop = kCopyPen;
  int32_t nPenWidth = 1;
  CanvasPen Pen;
  CanvasBrush Brush;
  int32_t nOriginX = 0, nOriginY = 0;

 protected:
  platform::ui::Hdc dc_ = 0;

 private:
  // Selects the pen and brush, runs the shape, restores the device context.
  template <class Shape>
  void WithTools(const CanvasPen& pen, const CanvasBrush& brush, Shape shape) noexcept;
};
