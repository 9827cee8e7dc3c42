/*
 * Turns chart colours, sizes and settings into pens, brushes and calls on the attached drawing
 * surface. ChartPen and ChartBrush build the descriptors, and the larger shapes combine them with
 * the rectangle, gradient and polygon helpers. Line style, opacity, depth and marker size come
 * from the effective parameters, so those must be prepared before drawing. With no surface
 * attached, nothing is drawn.
 */
#include "charts/render/ChartShapes.h"

#include <algorithm>

#include "charts/render/ChartColours.h"
#include "common/component/DrawingSurfaceInterface.h"
#include "drawing/surface/GradientFill.h"

namespace charts {

namespace {

constexpr uint32_t kNoColour2 = 0xFF000001;

// Three stored values mean no colour: -1, 0xFF000000 and 0xFF000001. Plain black, 0, is a real
// colour. Callers test the stored value before converting it with nScreenColour.
bool bNoColour(int32_t colour) noexcept {
  return colour == -1 || uint32_t(colour) == kNoFill || uint32_t(colour) == kNoColour2;
}

::DrawRect Box(int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept {
  return {left, top, right - left, bottom - top};
}

}  // namespace

PenDesc ChartPen(const CChart& chart, uint32_t colour) noexcept {
  PenDesc pen;
  pen.colour = colour;
  pen.word16 = uint32_t(chart.EffectiveParams.ChartSettings.nPenKind);
  pen.alpha = 255;
  return pen;
}

// For kNoFill only the style is set, and the brush's colour keeps its default.
BrushDesc ChartBrush(uint32_t colour) noexcept {
  BrushDesc brush;
  if (colour == kNoFill) {
    brush.style = kBrushHollow;
  } else {
    brush.style = kBrushSolid;
    brush.colour = colour;
  }
  return brush;
}

// The edges come as left, right, top, bottom here, unlike DrawRect's left, top, right, bottom. An
// empty or inverted rectangle draws nothing.
void FillGradientRect(CChart& chart, int32_t left, int32_t right, int32_t top, int32_t bottom, uint32_t endColour,
                      uint32_t startColour, int32_t direction) noexcept {
  if (left >= right || bottom <= top || !chart.pSurface) return;
  GradientDesc gradient;
  // With direction 0 the gradient runs from startColour to endColour with angleGiven 1. Any other
  // value swaps the colours and sets angleGiven to 0.
  gradient.colour1 = direction ? endColour : startColour;
  gradient.colour2 = direction ? startColour : endColour;
  gradient.angleGiven = direction ? 0 : 1;
  gradient.colourCount = 2;
  // Out-of-range settings are brought to the nearest limit: 300 becomes 255 and -5 becomes 0.
  const uint32_t opacity = uint32_t(std::clamp(chart.EffectiveParams.ChartSettings.nOpacity, 0, 255));
  gradient.alpha1 = gradient.alpha2 = opacity;
  chart.pSurface->FillGradient(gradient, Box(left, top, right, bottom));
}

void DrawRect(CChart& chart, const PenDesc* pen, const BrushDesc& brush, int32_t left, int32_t top, int32_t right,
              int32_t bottom) noexcept {
  if (!chart.pSurface) return;
  const DrawPoint corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  chart.pSurface->DrawPolygon(brush, pen, corners, 4);
}

// The edge from (x1, y1) to (x2, y2) is copied Profondeur pixels right and up, and the two edges
// are joined. With a depth of 10, the edge (10, 50) to (10, 20) gives the corners (10, 50), (20,
// 40), (20, 10) and (10, 20).
void DrawDepthFace(CChart& chart, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t fill,
                   uint32_t outline) noexcept {
  if (!chart.pSurface) return;
  const int32_t d = chart.EffectiveParams.ChartSettings.Profondeur;
  const DrawPoint corners[4] = {{x1, y1}, {x1 + d, y1 - d}, {x2 + d, y2 - d}, {x2, y2}};
  const PenDesc pen = ChartPen(chart, outline);
  chart.pSurface->DrawPolygon(ChartBrush(fill), &pen, corners, 4);
}

void DrawLegendBox(CChart& chart, const ChartRect& rect, int32_t background, int32_t border, bool bRounded,
                   int32_t corner) noexcept {
  if (!chart.pSurface) return;
  const BrushDesc brush = ChartBrush(bNoColour(background) ? kNoFill : nScreenColour(background));
  const PenDesc pen = ChartPen(chart, nScreenColour(border));
  const PenDesc* outline = bNoColour(border) ? nullptr : &pen;
  // The leading :: picks the rectangle type, because inside this namespace DrawRect names the
  // function above.
  const ::DrawRect box = Box(rect.left, rect.top, rect.right, rect.bottom);
  // A square-cornered box with neither border nor background makes no surface call. The rounded
  // form is passed on in each case, with a hollow brush or a null outline where a colour is
  // missing.
  if (bRounded) chart.pSurface->DrawRoundRect(brush, outline, box, corner);
  else if (outline) chart.pSurface->DrawRectangle(brush, outline, box);
  else if (brush.style == kBrushSolid) chart.pSurface->DrawRectangle(brush, nullptr, box);
}

// The outline is either a lighter shade of the entry's colour or the chart's border colour, as
// bAutoOutline chooses.
void DrawLegendMark(CChart& chart, uint32_t colour, const ChartRect& rect) noexcept {
  const ChartSettingsRecord& s = chart.EffectiveParams.ChartSettings;
  const uint32_t outlineColour = s.bAutoOutline ? nLighterColour(colour) : nScreenColour(s.anColours[kColourBorder]);
  const PenDesc pen = ChartPen(chart, outlineColour);
  if (s.Degrade) {
    // With nGradientDirection set, the far colour is one step lighter and AxeXOrizontal picks the
    // direction. Otherwise it is two steps lighter and the direction is 0.
    if (s.nGradientDirection)
      FillGradientRect(chart, rect.left, rect.right, rect.top, rect.bottom, nLighterColour(colour), colour,
                       s.AxeXOrizontal ? 1 : 0);
    else
      FillGradientRect(chart, rect.left, rect.right, rect.top, rect.bottom, nLighterColour(nLighterColour(colour)),
                       colour, 0);
    // The gradient fill takes no pen, so the outline is drawn over it with a hollow brush.
    DrawRect(chart, &pen, ChartBrush(kNoFill), rect.left, rect.top, rect.right, rect.bottom);
  } else {
    DrawRect(chart, &pen, ChartBrush(colour), rect.left, rect.top, rect.right, rect.bottom);
  }
}

void DrawPointMarker(CChart& chart, int32_t shape, int32_t size, const PenDesc& pen, const BrushDesc& brush,
                     int32_t x, int32_t y) noexcept {
  if (!chart.pSurface) return;
  // The product is truncated: nMarkerSize 3 at resolution 1.5 gives 4. The larger of this and the
  // caller's size is used, so a size of 6 stays 6.
  const int32_t scaled = int32_t(chart.EffectiveParams.ChartSettings.nMarkerSize * chart.EffectiveParams.dResolutionX);
  const int32_t s = std::max(size, scaled);
  // A setting that scales below 1 turns the marker off, even when the caller asks for a larger
  // size.
  if (s < 1 || scaled < 1) return;
  ISurface& surface = *chart.pSurface;
  switch (shape) {
    case 0:
      // The extra pixel gives the circle a middle: with s = 4 it is 9 wide, with x at its centre.
      surface.DrawEllipse(brush, &pen, {x - s, y - s, 2 * s + 1, 2 * s + 1});
      break;
    case 1: {
      const DrawPoint points[4] = {{x - s, y}, {x, y - s}, {x + s, y}, {x, y + s}};
      surface.DrawPolygon(brush, &pen, points, 4);
      break;
    }
    case 2: {
      const DrawPoint points[3] = {{x - s, y + s}, {x, y - s}, {x + s, y + s}};
      surface.DrawPolygon(brush, &pen, points, 3);
      break;
    }
    case 3: {
      const DrawPoint points[4] = {{x - s, y + s}, {x - s, y - s}, {x + s, y - s}, {x + s, y + s}};
      surface.DrawPolygon(brush, &pen, points, 4);
      break;
    }
    // Any other shape number gives the cross, made of two lines, so the brush plays no part in it.
    default:
      surface.DrawLine(pen, {x - s, y + s}, {x + s, y - s});
      surface.DrawLine(pen, {x - s, y - s}, {x + s, y + s});
  }
}

}  // namespace charts
