#pragma once
// The text routine of the chart kinds, on the chart's drawing surface: a
// text placed by its anchor code in a rectangle or at a point, single or
// multi-line (CR LF), always clipped to the area it belongs to and never
// drawn past the drawing rectangle; and the surface fonts made from the
// font entries of the parameters.
#include <cstdint>
#include <string>

#include "charts/chart/Chart.h"

class IDrawingFont;

namespace charts {

// Anchor code: bits 0-1 horizontal (0 starts at the reference, 1 centred,
// 2 ends at it), bits 2-3 vertical in the same way downward.
inline int32_t nHorizontalRule(int32_t anchor) noexcept { return anchor & 3; }
inline int32_t nVerticalRule(int32_t anchor) noexcept { return anchor >> 2 & 3; }

// A font of the chart's surface made from a font entry of the parameters;
// null without a surface. The caller releases it.
IDrawingFont* pMakeFont(CChart& chart, const FontEntry& entry) noexcept;

// A surface font of a font entry, released with the holder.
class CChartFont {
 public:
  CChartFont(CChart& chart, const FontEntry& entry) noexcept;
  ~CChartFont();
  CChartFont(const CChartFont&) = delete;
  CChartFont& operator=(const CChartFont&) = delete;
  IDrawingFont* pFont() const noexcept { return m_font; }
  uint32_t nColour() const noexcept { return m_colour; }

 private:
  IDrawingFont* m_font = nullptr;
  uint32_t m_colour = 0;
};

struct TextSize {
  int32_t cx = 0;
  int32_t cy = 0;
};

// The size of the text in the font (every CR LF line measured).
TextSize MeasureChartText(CChart& chart, const CChartFont& font, const std::u16string& text) noexcept;

// Draws the text in the rectangle (a point when it is empty) by the
// anchor code, clipped to `clip`; the text box joins the chart's text
// bounds. Answers the measured height and, in *right, the box's right.
int32_t DrawChartText(CChart& chart, const CChartFont& font, uint32_t colour, const std::u16string& text,
                      const ChartRect& rect, int32_t anchor, const ChartRect& clip, int32_t* right = nullptr) noexcept;
int32_t DrawChartTextAt(CChart& chart, const CChartFont& font, uint32_t colour, const std::u16string& text,
                        int32_t x, int32_t y, int32_t anchor, const ChartRect& clip) noexcept;

// Rectangles.
bool bIsEmpty(const ChartRect& rect) noexcept;
ChartRect Intersection(const ChartRect& a, const ChartRect& b) noexcept;
ChartRect Union(const ChartRect& a, const ChartRect& b) noexcept;

}  // namespace charts
