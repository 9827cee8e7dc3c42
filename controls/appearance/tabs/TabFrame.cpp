#include "controls/appearance/tabs/TabFrame.h"

#include <iterator>

#include "controls/appearance/colours/Shades.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Records.h"

namespace gdi = platform::gdi;
using platform::ui::Rect;

namespace {

// A coordinate of the outline: one of the rectangle's edges plus an offset.
enum Edge : uint8_t { L, T, R, B };
struct Coordinate {
  Edge edge;
  int8_t offset;
};
// The colours of the outline: a the frame colour, lt its lighter shade, b the
// second colour, dk its darker shade, bg the background.
enum Tone : uint8_t { kA, kLt, kB, kDk, kBg, kPixelB };
struct Segment {
  Coordinate x1, y1, x2, y2;
  Tone tone;
};

// The lines of each side, in drawing order.
constexpr Segment kTop[] = {
    {{R, -1}, {T, 0}, {R, -1}, {B, 0}, kDk},  {{L, 0}, {B, -1}, {L, 0}, {T, 2}, kLt},
    {{L, 0}, {T, 2}, {L, 2}, {T, 0}, kLt},    {{L, 2}, {T, 0}, {R, -1}, {T, 0}, kLt},
    {{R, -2}, {T, 1}, {R, -2}, {B, 0}, kB},   {{L, 1}, {B, -1}, {L, 1}, {T, 1}, kA},
    {{L, 2}, {T, 1}, {R, -2}, {T, 1}, kA},    {{L, 2}, {B, -1}, {R, -2}, {B, -1}, kBg},
    {{L, 2}, {B, -2}, {R, -2}, {B, -2}, kBg}};
constexpr Segment kBottom[] = {
    {{L, 0}, {T, 0}, {L, 0}, {B, 0}, kLt},    {{R, -1}, {T, 0}, {R, -1}, {B, -3}, kDk},
    {{R, -1}, {B, -3}, {R, -3}, {B, -1}, kDk}, {{R, -3}, {B, -1}, {L, -1}, {B, -1}, kDk},
    {{L, 1}, {T, 0}, {L, 1}, {B, -2}, kA},    {{L, 2}, {B, -2}, {R, -2}, {B, -2}, kB},
    {{R, -2}, {B, -3}, {R, -2}, {T, -1}, kB}, {{L, 2}, {T, 0}, {R, -2}, {T, 0}, kBg},
    {{L, 2}, {T, 1}, {R, -2}, {T, 1}, kBg}};
constexpr Segment kLeft[] = {
    {{L, 0}, {B, -1}, {R, 0}, {B, -1}, kDk},  {{L, 0}, {B, -2}, {L, 0}, {T, 1}, kLt},
    {{L, 0}, {T, 2}, {L, 2}, {T, 0}, kLt},    {{L, 2}, {T, 0}, {R, 0}, {T, 0}, kLt},
    {{L, 1}, {B, -2}, {R, 0}, {B, -2}, kB},   {{L, 1}, {B, -3}, {L, 1}, {T, 1}, kA},
    {{L, 2}, {T, 1}, {R, 0}, {T, 1}, kA},     {{R, -1}, {T, 2}, {R, -1}, {B, -2}, kBg},
    {{R, -2}, {T, 2}, {R, -2}, {B, -2}, kBg}};
constexpr Segment kRight[] = {
    {{L, 0}, {B, -1}, {R, -1}, {B, -1}, kDk}, {{R, -1}, {B, -1}, {R, -1}, {T, 2}, kDk},
    {{L, 0}, {B, -2}, {R, -2}, {B, -2}, kB},  {{R, -2}, {B, -2}, {R, -2}, {T, 1}, kB},
    {{L, 0}, {T, 1}, {R, -3}, {T, 1}, kA},    {{L, 0}, {T, 0}, {R, -3}, {T, 0}, kLt},
    {{R, -3}, {T, 1}, {R, -3}, {T, 1}, kPixelB}};

}  // namespace

void CTabFrame::GetInnerRect(const Rect& r, Rect* out) const noexcept {
  if (bFlat) {
    *out = r;
    return;
  }
  Rect inner{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  if (nSide == kAbove) inner.bottom = r.bottom;
  else if (nSide == kBelow) inner.top = r.top;
  else if (nSide == kLeftOf) inner.right = r.right;
  else inner.left = r.left;
  *out = inner;
}

void CTabFrame::DrawLine(const SPaintTarget& paint, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         uint32_t colour) noexcept {
  const uint32_t rgb = nColourToRgb(colour);
  if (rgb == kNothingToPaint) return;
  const gdi::Hgdi pen = gdi::CreatePen(gdi::PS_SOLID, 1, rgb);
  const gdi::Hgdi previous = gdi::SelectObject(paint.dc, pen);
  gdi::MoveTo(paint.dc, x1, y1);
  gdi::LineTo(paint.dc, x2, y2);
  gdi::SelectObject(paint.dc, previous);
  gdi::DeleteObject(pen);
}

void CTabFrame::FillTab(const SPaintTarget& paint) noexcept {
  const uint32_t rgb = nColourToRgb(nBackground);
  if (rgb == kNothingToPaint) return;
  Rect inner;
  GetInnerRect(rect, &inner);
  const gdi::Hgdi brush = gdi::CreateSolidBrush(rgb);
  gdi::FillRect(paint.dc, {inner.left, inner.top, inner.right + 1, inner.bottom + 1}, brush);
  gdi::DeleteObject(brush);
}

void CTabFrame::DrawFlat(const SPaintTarget& paint) noexcept {
  const int32_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  const uint32_t back = nColourToRgb(nBackground), frame = nColourToRgb(nFrameColour);
  const gdi::Hgdi brush = back == kNothingToPaint ? gdi::StockObject(gdi::NULL_BRUSH) : gdi::CreateSolidBrush(back);
  const gdi::Hgdi pen = frame == kNothingToPaint ? gdi::StockObject(gdi::NULL_PEN) : gdi::CreatePen(gdi::PS_SOLID, 1, frame);
  const gdi::Hgdi previousBrush = gdi::SelectObject(paint.dc, brush), previousPen = gdi::SelectObject(paint.dc, pen);
  if (nSide == kAbove || nSide == kBelow) gdi::DrawRectangle(paint.dc, l, t, r + 1, b);
  else gdi::DrawRectangle(paint.dc, l, t, r, b + 1);
  gdi::SelectObject(paint.dc, previousBrush);
  gdi::SelectObject(paint.dc, previousPen);
  if (back != kNothingToPaint) gdi::DeleteObject(brush);
  if (frame != kNothingToPaint) gdi::DeleteObject(pen);
  switch (nSide) {
    case kAbove: DrawLine(paint, l + 1, b - 1, r, b - 1, nBackground); break;
    case kBelow: DrawLine(paint, l + 1, t, r, t, nBackground); break;
    case kLeftOf: DrawLine(paint, r - 1, t + 1, r - 1, b, nBackground); break;
    default: DrawLine(paint, l, t + 1, l, b, nBackground); break;
  }
}

void CTabFrame::Draw3D(const SPaintTarget& paint) noexcept {
  if (bFlat) return DrawFlat(paint);
  FillTab(paint);
  const int32_t edges[4] = {rect.left, rect.top, rect.right, rect.bottom};
  const uint32_t tones[] = {nFrameColour, nLighterShade(nFrameColour), nSecondColour, nDarkerShade(nSecondColour),
                            nBackground, nSecondColour};
  auto at = [&edges](Coordinate c) { return edges[c.edge] + c.offset; };
  const Segment* begin = nSide == kAbove ? kTop : nSide == kBelow ? kBottom : nSide == kLeftOf ? kLeft : kRight;
  const size_t count = nSide == kRightOf ? std::size(kRight) : std::size(kTop);
  for (const Segment* s = begin; s != begin + count; ++s) {
    if (s->tone == kPixelB) {
      const uint32_t rgb = nColourToRgb(tones[kPixelB]);
      if (rgb != kNothingToPaint) gdi::SetPixel(paint.dc, at(s->x1), at(s->y1), rgb);
      continue;
    }
    DrawLine(paint, at(s->x1), at(s->y1), at(s->x2), at(s->y2), tones[s->tone]);
  }
}

void CTabFrame::DrawSelected(const SPaintTarget& paint, bool last) noexcept {
  const uint32_t background = nBackground;
  nBackground = nSelectedBackground;
  if (bFlat) {
    DrawFlat(paint);
  } else {
    Draw3D(paint);
    if (nSide == kAbove) {
      const uint32_t frame = nColourToRgb(nFrameColour), back = nColourToRgb(nBackground);
      if (!last && frame != kNothingToPaint) gdi::SetPixel(paint.dc, rect.right - 1, rect.bottom - 1, frame);
      if (rect.left != 0 && back != kNothingToPaint) gdi::SetPixel(paint.dc, rect.left, rect.bottom - 1, back);
    }
  }
  nBackground = background;
}
