/*
 * Measures and places text of one or more lines on the chart's surface, and supplies the rectangle
 * arithmetic for it. Text is split at CR LF pairs, each line is measured, and the whole block is
 * anchored in a rectangle before its lines are aligned inside it. Placed blocks are also joined
 * into the chart's rcPlotFrame, which the drawing entry empties beforehand. Fonts come from the
 * attached surface, so a surface is needed before a CChartFont is built.
 */
#include "charts/render/ChartText.h"

#include <algorithm>
#include <vector>

#include "charts/render/ChartColours.h"
#include "common/component/DrawingFontInterface.h"
#include "common/component/DrawingSurfaceInterface.h"

namespace charts {

namespace {

// Texts are measured and drawn in lines of at most this many characters;
// a longer line is cut (it could not be shown whole in any chart).
constexpr size_t kLongestLine = 4096;

// There is at least one line in the result: "" gives one empty line, and "a" followed by CR LF
// gives "a" and an empty line. A lone CR or LF does not split.
std::vector<std::u16string> LinesOf(const std::u16string& text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(u"\r\n", start);
    std::u16string line = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    if (line.size() > kLongestLine) line.resize(kLongestLine);
    lines.push_back(std::move(line));
    if (end == std::u16string::npos) break;
    start = end + 2;
  }
  return lines;
}

// An empty line is measured as a space, so it keeps a line's height while its width counts as 0.
TextSize MeasureLine(CChart& chart, IDrawingFont* font, const std::u16string& line) noexcept {
  platform::gdi::Size size{};
  if (chart.pSurface) chart.pSurface->MeasureText(font, line.empty() ? u" " : line.c_str(), &size);
  return {line.empty() ? 0 : size.cx, size.cy};
}

// Rule 1 centres, 2 aligns to the high edge, and the rest start at the low edge. Centring an
// extent of 4 between 10 and 21 gives 15 - 2 = 13. An extent wider than the room starts before
// low.
int32_t nStart(int32_t low, int32_t high, int32_t extent, int32_t rule) noexcept {
  switch (rule) {
    case 1: return int32_t((int64_t(low) + high) / 2 - extent / 2);
    case 2: return int32_t(int64_t(high) - extent);
    default: return low;
  }
}

}  // namespace

bool bIsEmpty(const ChartRect& rect) noexcept { return rect.right <= rect.left || rect.bottom <= rect.top; }

// Rectangles that don't overlap, or only touch, give all zeros rather than inverted edges.
ChartRect Intersection(const ChartRect& a, const ChartRect& b) noexcept {
  ChartRect out{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
  if (bIsEmpty(out)) out = {};
  return out;
}

// Empty rectangles are skipped, so a zeroed rcPlotFrame does not pull the result towards the
// origin.
ChartRect Union(const ChartRect& a, const ChartRect& b) noexcept {
  if (bIsEmpty(a)) return b;
  if (bIsEmpty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The caller owns the returned reference, which CChartFont releases. Null comes back when there is
// no surface or no font could be made.
IDrawingFont* pMakeFont(CChart& chart, const FontEntry& entry) noexcept {
  if (!chart.pSurface) return nullptr;
  IDrawingFont* made = chart.pSurface->CreateFont();
  if (!made) return nullptr;
  platform::gdi::LogFont font = entry.font;
  // The copy's face name is ended by force, in case the stored one fills all its characters.
  font.faceName[31] = 0;
  made->bSetLogFont(&font);
  return made;
}

CChartFont::CChartFont(CChart& chart, const FontEntry& entry) noexcept
    : m_font(pMakeFont(chart, entry)), m_colour(nScreenColour(entry.nColour)) {}

CChartFont::~CChartFont() {
  if (m_font) m_font->Release();
}

// The width is that of the widest line and the height is the sum: lines of 40 x 12 and 60 x 12
// give 60 x 24. If memory runs out, the total reached so far is returned.
TextSize MeasureChartText(CChart& chart, const CChartFont& font, const std::u16string& text) noexcept {
  TextSize total;
  try {
    for (const std::u16string& line : LinesOf(text)) {
      const TextSize size = MeasureLine(chart, font.pFont(), line);
      total.cx = std::max(total.cx, size.cx);
      total.cy += size.cy;
    }
  } catch (...) {
  }
  return total;
}

// Returns the height of the whole block, even when clipping hides part or all of it. Empty text, a
// missing surface or a lack of memory gives 0 and leaves *right unwritten.
int32_t DrawChartText(CChart& chart, const CChartFont& font, uint32_t colour, const std::u16string& text,
                      const ChartRect& rect, int32_t anchor, const ChartRect& clip, int32_t* right) noexcept {
  if (!chart.pSurface || text.empty()) return 0;
  std::vector<std::u16string> lines;
  std::vector<TextSize> sizes;
  TextSize total;
  try {
    lines = LinesOf(text);
    for (const std::u16string& line : lines) {
      sizes.push_back(MeasureLine(chart, font.pFont(), line));
      total.cx = std::max(total.cx, sizes.back().cx);
      total.cy += sizes.back().cy;
    }
  } catch (...) {
    return 0;
  }
  const int32_t x = nStart(rect.left, rect.right, total.cx, nHorizontalRule(anchor));
  int32_t y = nStart(rect.top, rect.bottom, total.cy, nVerticalRule(anchor));
  const ChartRect box{x, y, int32_t(int64_t(x) + total.cx), int32_t(int64_t(y) + total.cy)};
  if (right) *right = box.right;
  // The frame takes the full box before clipping, so text that ends up hidden still counts in it.
  chart.rcPlotFrame = Union(chart.rcPlotFrame, box);
  // Never past the drawing rectangle, and within the text's own area.
  ChartRect area = clip;
  ChartRect drawing{};
  if (chart.bGetDrawingRect(&drawing, false)) area = Intersection(area, drawing);
  const ChartRect visible = Intersection(box, area);
  if (bIsEmpty(visible)) return total.cy;
  TextFormatDesc format;
  format.colour = colour;
  format.clip = 1;
  format.noPrefix = 1;
  const DrawRect clipRect{area.left, area.top, area.right - area.left, area.bottom - area.top};
  for (size_t i = 0; i < lines.size(); ++i) {
    const int32_t lineX = nStart(box.left, box.right, sizes[i].cx, nHorizontalRule(anchor));
    if (!lines[i].empty() && y < area.bottom && y + sizes[i].cy > area.top)
      chart.pSurface->DrawTextAt(font.pFont(), format, lines[i].c_str(), {lineX, y}, &clipRect);
    // The position advances for skipped lines too, so an empty or hidden line keeps its place.
    y += sizes[i].cy;
  }
  return total.cy;
}

int32_t DrawChartTextAt(CChart& chart, const CChartFont& font, uint32_t colour, const std::u16string& text,
                        int32_t x, int32_t y, int32_t anchor, const ChartRect& clip) noexcept {
  // A rectangle of no size makes the point itself the anchor. For text 30 wide at x = 100, the
  // start is 100, 85 or 70 for the left, centre and right rules.
  return DrawChartText(chart, font, colour, text, {x, y, x, y}, anchor, clip);
}

}  // namespace charts
