// The drawing of the shapes: each paint clips to the field, selects fresh
// pens and brushes in the field's colours and releases them before it ends.
#include <algorithm>
#include <cmath>

#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/appearance/frames/FrameStyle.h"
#include "controls/appearance/text/TextPainter.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/standard/shape/ShapeField.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

constexpr double kPi = 3.1415926535;
constexpr uint32_t kTransparentBlack = 0xFF000000, kTransparentWhite = 0xFFFFFFFF;

bool bIsTransparentColour(uint32_t colour) { return colour == kTransparentBlack || colour == kTransparentWhite; }

// A pen or brush selected for the lifetime of the object, then deleted.
class CSelected {
 public:
  CSelected(ui::Hdc dc, ui::Hgdi object) noexcept : dc_(dc), object_(object), old_(gdi::SelectObject(dc, object)) {}
  ~CSelected() {
    gdi::SelectObject(dc_, old_);
    gdi::DeleteObject(object_);
  }
  CSelected(const CSelected&) = delete;
  CSelected& operator=(const CSelected&) = delete;

 private:
  ui::Hdc dc_;
  ui::Hgdi object_, old_;
};

// Cuts the segment from (x1, y1) to (x2, y2) to the box; false when none of
// it lies in the box.
bool bClipToBox(double& x1, double& y1, double& x2, double& y2, double left, double top, double right,
                double bottom) {
  double from = 0, to = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy}, q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) from = std::max(from, t);
    else to = std::min(to, t);
  }
  if (from > to) return false;
  x2 = x1 + to * dx, y2 = y1 + to * dy;
  x1 = x1 + from * dx, y1 = y1 + from * dy;
  return true;
}

// x + ((now - design) * x) / design, kept in the 32-bit range.
int32_t Scaled(int32_t x, int32_t now, int32_t design) {
  return Saturated(int64_t(x) + Saturated((int64_t(now) - design) * x) / design);
}

// A corner of the label, truncated; one farther out than any text reaches
// is kept at that distance.
int32_t Placed(double x) {
  constexpr double kFarthest = 1 << 20;
  return int32_t(std::clamp(x, -kFarthest, kFarthest));
}

}  // namespace

int32_t CShapeField::nLabelEscapement(int32_t a, int32_t b, int32_t c, int32_t d) noexcept {
  const int32_t escapement = int32_t(std::atan2(double(d) - b, double(c) - a) * (180 / kPi) * -10.0);
  return escapement < 0 ? escapement + 3600 : escapement;
}

int32_t CShapeField::nPenWidth() const noexcept { return std::clamp(nValues[4], 1, kWidestPen); }

void CShapeField::DrawSegment(ui::Hdc dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2) noexcept {
  // What lies farther from the field than the pen is wide never shows: a
  // line reaching far outside is cut there before it is drawn.
  const int32_t margin = nPenWidth() + 1;
  const auto inside = [&](int32_t x, int32_t y) {
    return x >= -margin && y >= -margin && x <= nWidth + margin && y <= nHeight + margin;
  };
  if (!inside(x1, y1) || !inside(x2, y2)) {
    double a = x1, b = y1, c = x2, d = y2;
    if (!bClipToBox(a, b, c, d, -margin, -margin, double(nWidth) + margin, double(nHeight) + margin)) return;
    x1 = int32_t(std::lround(a)), y1 = int32_t(std::lround(b)), x2 = int32_t(std::lround(c)), y2 = int32_t(std::lround(d));
  }
  const gdi::Point points[2] = {{x1, y1}, {x2, y2}};
  gdi::Polyline(dc, points, 2);
}

uint32_t CShapeField::nLineColour() noexcept { return pAppearance ? pAppearance->nTextColour() : kColourBlack; }

uint32_t CShapeField::nFillColour() noexcept { return pAppearance ? pAppearance->nBackColour() : kTransparentBlack; }

void CShapeField::Paint(ui::Hdc dc) noexcept {
  const int32_t saved = gdi::SaveDc(dc);
  gdi::IntersectClipRect(dc, 0, 0, nWidth, nHeight);
  switch (nKind) {
    case kLine: DrawLine(dc); break;
    case kArrowLine: DrawArrowLine(dc); break;
    case kBar: DrawBar(dc, nValues[0] == 0); break;
    case kRectangle:
    case kEllipse: DrawRectangleOrEllipse(dc); break;
    default: break;
  }
  gdi::RestoreDc(dc, saved);
}

void CShapeField::PaintAtOffset(ui::Hdc dc, int32_t dx, int32_t dy) noexcept {
  const int32_t kept[4] = {nValues[0], nValues[1], nValues[2], nValues[3]};
  for (int32_t i : {0, 2}) nValues[i] = Saturated(int64_t(nValues[i]) + dx);
  for (int32_t i : {1, 3}) nValues[i] = Saturated(int64_t(nValues[i]) + dy);
  Paint(dc);
  std::copy(kept, kept + 4, nValues);
}

void CShapeField::DrawLine(ui::Hdc dc) noexcept {
  const uint32_t colour = nLineColour();
  if (bIsTransparentColour(colour)) return;
  const CSelected pen(dc, hCreateColourPen(colour, gdi::PS_SOLID, nPenWidth()));
  DrawSegment(dc, nValues[0], nValues[1], nValues[2], nValues[3]);
}

void CShapeField::DrawArrowLine(ui::Hdc dc) noexcept {
  if (nDescWidth == 0) return;
  int32_t x1 = nValues[0], y1 = nValues[1], x2 = nValues[2], y2 = nValues[3];
  // A design height of 0 leaves the heights unscaled.
  if (nValues[6] != 0) {
    x1 = Scaled(x1, nWidth, nDescWidth), x2 = Scaled(x2, nWidth, nDescWidth);
    if (nDescHeight != 0) y1 = Scaled(y1, nHeight, nDescHeight), y2 = Scaled(y2, nHeight, nDescHeight);
  }
  {
    const CSelected pen(dc, hCreateColourPen(nLineColour(), gdi::PS_SOLID, nPenWidth()));
    DrawSegment(dc, x1, y1, x2, y2);
    const int32_t heads = nValues[5];
    if (heads == kHeadAtFirst || heads == kHeadsAtBoth) DrawArrowHead(dc, x1, y1, x2, y2);
    if (heads == kHeadAtSecond || heads == kHeadsAtBoth) DrawArrowHead(dc, x2, y2, x1, y1);
  }
  DrawLineLabel(dc, pszCaption, x1, y1, x2, y2);
}

void CShapeField::DrawArrowHead(ui::Hdc dc, int32_t a, int32_t b, int32_t c, int32_t d) noexcept {
  if (a == c && b == d) return;
  const double theta = std::atan2(double(d) - b, double(c) - a);
  constexpr double kSpread = kPi / 8;
  for (double angle : {theta + kSpread, theta - kSpread})
    DrawSegment(dc, a, b, Saturated(int64_t(a) - int32_t(std::cos(angle) * -double(kBarbLength))),
                Saturated(int64_t(b) - int32_t(std::sin(angle) * -double(kBarbLength))));
}

void CShapeField::DrawLineLabel(ui::Hdc dc, const std::u16string& text, int32_t a, int32_t b, int32_t c,
                                int32_t d) noexcept {
  if (text.empty() || (a == c && b == d) || !style_) return;
  const double dx = double(a) - c, dy = double(b) - d;
  const double length = std::sqrt(dy * dy + dx * dx);
  const double inverse = 1.0 / length;
  const double ux = inverse * -dx, uy = inverse * -dy;
  CTextStyle style = style_->Frame.CaptionStyle;
  CTextPainter painter(style);
  gdi::Size size{};
  painter.MeasureText(dc, text, 0, 0, &size);
  const double along = (length - size.cx) * 0.5;
  const double across = double(float(nValues[4])) * 0.5 + size.cy + 2.0;
  const double x = a + along * ux + across * uy;
  const double y = b + along * uy - across * ux;
  gdi::LogFont font{};
  painter.Font.GetLogFont(&font);
  font.escapement = font.orientation = nLabelEscapement(a, b, c, d);
  painter.Font.SetLogFont(&font);
  style.nCachedMeasure = 0;
  painter.DrawTextInRect({dc, 0, 0}, text, {Placed(x), Placed(y), nWidth, nHeight}, false);
}

void CShapeField::DrawBar(ui::Hdc dc, bool vertical) noexcept {
  CFrameStyle frame(CFrameStyle::kBackgroundOnly);
  frame.SetShape(CFrameStyle::kRingSecondFrame);
  frame.nFrameColour = nLineColour();
  if (style_) frame.nSecondColour = style_->Frame.nSecondColour;
  if (vertical) frame.SetRect(nWidth / 2 - 1, 0, nWidth / 2 + 1, nHeight);
  else frame.SetRect(0, nHeight / 2 - 1, nWidth, nHeight / 2 + 1);
  frame.Draw({dc, 0, 0});
}

void CShapeField::DrawRectangleOrEllipse(ui::Hdc dc) noexcept {
  const int32_t width = nValues[4], drawn = nPenWidth();
  const int32_t inset = width > 1 ? drawn / 2 : 0;
  {
    const CSelected pen(dc, hCreateColourPen(nLineColour(), gdi::PS_SOLID, drawn));
    const CSelected brush(dc, hCreateColourBrush(nFillColour()));
    const int32_t right = nWidth - inset, bottom = nHeight - inset;
    if (nKind == kEllipse) gdi::DrawEllipse(dc, inset, inset, right, bottom);
    else if (nValues[5] != 0) gdi::DrawRoundRect(dc, inset, inset, right, bottom, kRoundCorner, kRoundCorner);
    else gdi::DrawRectangle(dc, inset, inset, right, bottom);
  }
  if (!style_) return;
  CTextStyle& caption = style_->Frame.CaptionStyle;
  caption.rcArea = {0, 0, nWidth, nHeight};
  caption.SetAlignment(1, 1);
  CTextPainter(caption).DrawText({dc, 0, 0}, pszCaption, false);
}
