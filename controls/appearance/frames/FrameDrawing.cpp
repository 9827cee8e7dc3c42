// The painting of frame styles: background, bevel rings, rounded outlines,
// lines, the image shape and the arrow glyph, all shifted by the paint
// context's offset.
#include <algorithm>
#include <cstdlib>

#include "controls/appearance/colours/Shades.h"
#include "controls/appearance/colours/SolidFill.h"
#include "controls/appearance/frames/FrameStyle.h"
#include "controls/appearance/imageframes/ImageFrame.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Records.h"

namespace gdi = platform::gdi;
using platform::ui::Point;
using platform::ui::Rect;

namespace {

constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlack = 0x000000;

// A pen or brush selected for one primitive and deleted after it.
class Selected {
 public:
  Selected(gdi::Hdc dc, gdi::Hgdi object) : dc_(dc), object_(object), previous_(gdi::SelectObject(dc, object)) {}
  ~Selected() {
    // The previous object goes back first, because GDI does not properly delete a pen or brush
    // that is still selected into a device context.
    gdi::SelectObject(dc_, previous_);
    gdi::DeleteObject(object_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  gdi::Hdc dc_;
  gdi::Hgdi object_;
  gdi::Hgdi previous_;
};

}  // namespace

// Fills only the area inside the border; the sides are painted separately by the callers that have
// them.
void CFrameStyle::FillBackground(const SPaintTarget& paint) noexcept {
  if (bNoBackground || bIsTransparentColour(nBackground)) return;
  Rect inner;
  GetOwnInnerRect(&inner);
  FillSolidRect(paint.dc, {inner.left + paint.x, inner.top + paint.y, inner.right + paint.x, inner.bottom + paint.y},
            nBackground);
}

// LineTo leaves out its end point, so callers pass an end one past the last pixel: a line from x 0
// to x 10 covers pixels 0 to 9.
void CFrameStyle::DrawLine(const SPaintTarget& paint, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                           uint32_t colour, int32_t width) noexcept {
  const uint32_t rgb = nColourToRgb(colour);
  if (rgb == kNothingToPaint) return;
  Selected pen(paint.dc, gdi::CreatePen(gdi::PS_SOLID, width, rgb));
  gdi::MoveTo(paint.dc, x0 + paint.x, y0 + paint.y);
  gdi::LineTo(paint.dc, x1 + paint.x, y1 + paint.y);
}

// Paints half of a bevel ring, nWidth pixels thick: left and top when light, bottom and right
// otherwise. The four coordinates are the outermost pixels themselves, so callers pass right - 1
// and bottom - 1 of a rectangle.
void CFrameStyle::DrawBevelSide(const SPaintTarget& paint, int32_t left, int32_t bottom, int32_t right, int32_t top,
                                uint32_t colour, bool light) noexcept {
  // The differences are taken in 64 bits, since the subtraction of two extreme 32-bit coordinates
  // could overflow.
  if (std::abs(int64_t(right) - left) > kLargestSide || std::abs(int64_t(top) - bottom) > kLargestSide) return;
  const uint32_t rgb = nColourToRgb(colour);
  if (rgb == kNothingToPaint) return;
  const int32_t g = nWidth;
  Point points[6];
  int32_t count = 0;
  auto add = [&](int32_t x, int32_t y) { points[count++] = {x + paint.x, y + paint.y}; };
  // Polyline does not paint its last point, hence the extra pixel at the end of each path: right +
  // 1 for the light side, top - 1 for the dark one.
  if (g == 1) {
    if (light) add(left, bottom), add(left, top), add(right + 1, top);
    else add(left, bottom), add(right, bottom), add(right, top - 1);
    Selected pen(paint.dc, gdi::CreatePen(gdi::PS_SOLID, 1, rgb));
    gdi::Polyline(paint.dc, points, count);
    return;
  }
  if (light) {
    add(left, bottom), add(left + g, bottom - g), add(left + g, top + g), add(right - g, top + g), add(right, top),
        add(left, top);
  } else {
    // With no outline, a polygon's fill leaves out its right and bottom edges, so the dark shape
    // reaches one pixel further. For left 0, top 0, right 9, bottom 9 and width 2 its outer corner
    // is (10, 10) and its inner one (8, 8), which fills rows and columns 8 and 9.
    add(left - 1, bottom + 1), add(left + g - 1, bottom - g + 1), add(right - g + 1, bottom - g + 1),
        add(right - g + 1, top + g - 1), add(right + 1, top - 1), add(right + 1, bottom + 1);
  }
  Selected brush(paint.dc, gdi::CreateSolidBrush(rgb));
  // The default pen would outline the polygon and thicken the side. The null pen is a stock
  // object, so it is only deselected and not deleted.
  const gdi::Hgdi previousPen = gdi::SelectObject(paint.dc, gdi::StockObject(gdi::NULL_PEN));
  gdi::Polygon(paint.dc, points, count);
  gdi::SelectObject(paint.dc, previousPen);
}

void CFrameStyle::DrawBorder(const SPaintTarget& paint, uint32_t light, uint32_t dark) noexcept {
  FillBackground(paint);
  // The dark side goes first: both sides cover the bottom left and top right corners, and the
  // light one, painted last, keeps them.
  DrawBevelSide(paint, rect.left, rect.bottom - 1, rect.right - 1, rect.top, dark, false);
  DrawBevelSide(paint, rect.left, rect.bottom - 1, rect.right - 1, rect.top, light, true);
}

// Paints two nested one-pixel rings. Here the light sides end a pixel early, so the dark ones keep
// the shared corners: for a 10 by 10 rectangle at 0, the outer dark side takes row and column 9
// and the outer light side runs from 0 to 8. DrawBevelSide reads its thickness from nWidth, which
// is therefore changed for the calls and must be put back on the way out.
void CFrameStyle::DrawDoubleBorder(const SPaintTarget& paint, Rect r, uint32_t outerLight, uint32_t innerLight,
                                   uint32_t outerDark, uint32_t innerDark) noexcept {
  const int32_t width = nWidth;
  nWidth = 1;  // every ring is one pixel
  DrawBevelSide(paint, r.left, r.bottom - 1, r.right - 1, r.top, outerDark, false);
  DrawBevelSide(paint, r.left, r.bottom - 2, r.right - 2, r.top, outerLight, true);
  // The inner ring needs a height of at least 4; at 3 its light side would end above its own top.
  if (r.bottom - r.top - 1 > 2) {
    DrawBevelSide(paint, r.left + 1, r.bottom - 2, r.right - 2, r.top + 1, innerDark, false);
    DrawBevelSide(paint, r.left + 1, r.bottom - 3, r.right - 3, r.top + 1, innerLight, true);
  }
  nWidth = width;
}

void CFrameStyle::DrawRoundRect(const SPaintTarget& paint) noexcept {
  const Rect shifted{rect.left + paint.x, rect.top + paint.y, rect.right + paint.x, rect.bottom + paint.y};
  // The background covers the whole rectangle, corners included; the outline is then drawn over it
  // with a null brush so that it does not fill the inside again.
  if (!bNoBackground) FillSolidRect(paint.dc, shifted, nBackground);
  const uint32_t rgb = nColourToRgb(nFrameColour);
  if (rgb == kNothingToPaint) return;
  const gdi::Hgdi previousBrush = gdi::SelectObject(paint.dc, gdi::StockObject(gdi::NULL_BRUSH));
  {
    // GDI draws a solid pen of width 0 one pixel wide, so a frame without width needs the null pen
    // to stay without an outline.
    Selected pen(paint.dc, nWidth > 0 ? gdi::CreatePen(gdi::PS_SOLID, nWidth, rgb) : gdi::CreatePen(gdi::PS_NULL, 0, 0));
    gdi::DrawRoundRect(paint.dc, shifted.left, shifted.top, shifted.right, shifted.bottom, nCornerWidth,
                       nCornerHeight);
  }
  gdi::SelectObject(paint.dc, previousBrush);
}

void CFrameStyle::DrawImageShape(const SPaintTarget& paint) noexcept {
  const Rect shifted{rect.left + paint.x, rect.top + paint.y, rect.right + paint.x, rect.bottom + paint.y};
  // A failed load, recorded by LoadImageByName, shows as two crossing red diagonals over the
  // background. This is tested first because the image frame still exists then, but holds no
  // image.
  if (bImageMissing) {
    FillBackground(paint);
    DrawLine(paint, rect.left, rect.top, rect.right, rect.bottom, kRed, 1);
    DrawLine(paint, rect.left, rect.bottom, rect.right, rect.top, kRed, 1);
    return;
  }
  if (!pImageFrame) return;
  if (!pImageFrame->pGetImage()) {
    // No image is held: the face shows in the button colour.
    FillSolidRect(paint.dc, shifted, bIsTransparentColour(nBackground) ? kColourButtonFace : nBackground);
    return;
  }
  // See-through parts need the background painted beneath them before the image.
  if (pImageFrame->bIsTransparent()) FillSolidRect(paint.dc, shifted, nBackground);
  pImageFrame->DrawAt(paint, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, nBackground);
}

// Shapes with a single ring or line are finished in the switch; those made of two or four rings
// fall through to the table. A shape found in neither paints nothing.
void CFrameStyle::Draw(const SPaintTarget& paint) noexcept {
  const uint32_t f = nFrameColour, s = nSecondColour, b = nBackground;
  switch (nShape) {
    case kNone: case kRegion:
      return;
    case kBackgroundOnly: case 17: case 18: case 19: case 20: case 21: case 22:
      return FillBackground(paint);
    case kRing: return DrawBorder(paint, f, f);
    case kRingFrameSecond: return DrawBorder(paint, f, s);
    case kRingSecondFrame: return DrawBorder(paint, s, f);
    case kDarkSideOnly: return DrawBorder(paint, kColourTransparent, s);
    case kFrameDarkSideOnly: return DrawBorder(paint, kColourTransparent, f);
    case kRounded: case kRoundedWide: case kRounded28: case kRounded29:
      return DrawRoundRect(paint);
    case kImage: return DrawImageShape(paint);
    case kBottomLine:
      FillBackground(paint);
      return DrawLine(paint, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1, f, 1);
    case kMiddleLine:
      FillBackground(paint);
      return DrawLine(paint, rect.left, (rect.top + rect.bottom) / 2, rect.right, (rect.top + rect.bottom) / 2, f,
                      nWidth);
    default: break;
  }
  struct Rings {
    int32_t shape;
    uint32_t outerLight, innerLight, outerDark, innerDark;
  };
  // The table is built on each call because its shades derive from the frame's current colours.
  // The columns follow DrawDoubleBorder's parameters: both light colours, then both dark ones,
  // outer before inner.
  const Rings rings[] = {{kSunken, s, nDarkerShade(s), nLighterShade(f), f},
                         {kRaised, nLighterShade(f), f, nDarkerShade(s), s},
                         {kDoubleSecondFrame, s, f, f, s},
                         {kDoubleFrameSecond, f, s, s, f},
                         {kQuadSunken, s, nDarkerShade(s), nLighterShade(f), f},
                         {kQuadRaised, nLighterShade(f), f, nDarkerShade(s), s},
                         {kBlackSecond, s, kBlack, f, kBlack},
                         {kBlackFrame, f, kBlack, s, kBlack},
                         {kEtched, f, nLighterShade(f), nDarkerShade(s), s},
                         {kBackedRing, nLighterShade(f), b, nDarkerShade(s), s}};
  for (const Rings& r : rings) {
    if (r.shape != nShape) continue;
    FillBackground(paint);
    DrawDoubleBorder(paint, rect, r.outerLight, r.innerLight, r.outerDark, r.innerDark);
    // The quadruple shapes add a second pair of rings two pixels further in, with light and dark
    // exchanged, so the inner bevel slopes against the outer one.
    if (nShape == kQuadSunken || nShape == kQuadRaised)
      DrawDoubleBorder(paint, {rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2}, r.innerDark,
                       r.outerDark, r.innerLight, r.outerLight);
    return;
  }
}

// Builds a triangle from n lines of 1, 3, 5 and more pixels, starting at the tip: direction 0
// points up, 1 left, 2 down and any other value right. In a 16 by 16 frame at 0 with margin 4, an
// upward arrow has size 8 and n 4, so rows 6 to 9 get 1, 3, 5 and 7 pixels.
void CFrameStyle::DrawArrow(const SPaintTarget& paint, int32_t direction, int32_t margin, uint32_t colour,
                            bool shifted) noexcept {
  int32_t l = rect.left + paint.x, t = rect.top + paint.y, w = rect.right - rect.left, h = rect.bottom - rect.top;
  // The size grows along with the origin, so the centre can move by two pixels: at left 0 and
  // width 10 it goes from 5 to 7.
  if (shifted) ++l, ++t, ++w, ++h;
  const int32_t cx = (w + 2 * l + 1) / 2, cy = (h + 2 * t + 1) / 2;
  const bool vertical = direction == 0 || direction == 2;
  // The base is twice as long as the arrow is deep, so the depth left inside the margins counts
  // double.
  int32_t size = vertical ? std::min(w - 2 * margin, 2 * (h - 2 * margin))
                          : std::min(h - 2 * margin, 2 * (w - 2 * margin));
  // Size 2 would give a single line of one pixel; 3 gives two lines and a recognisable tip.
  if (size == 2 && margin > 0) size = 3;
  const int32_t n = (size + 1) / 2;
  if (n <= 0) return;
  // l and t already contain the paint offset, so the lines are drawn with a zero offset; passing
  // paint would add it twice.
  const SPaintTarget plain{paint.dc, 0, 0};
  for (int32_t i = 0; i < n; ++i) {
    switch (direction) {
      case 0: DrawLine(plain, cx - 1 - i, t + (h - n) / 2 + i, cx + i, t + (h - n) / 2 + i, colour, 1); break;
      case 2: DrawLine(plain, cx - 1 - i, t + (h + n) / 2 - 1 - i, cx + i, t + (h + n) / 2 - 1 - i, colour, 1); break;
      case 1: DrawLine(plain, l + (w - n) / 2 + i, cy - 1 - i, l + (w - n) / 2 + i, cy + i, colour, 1); break;
      default: DrawLine(plain, l + (w + n) / 2 - 1 - i, cy - 1 - i, l + (w + n) / 2 - 1 - i, cy + i, colour, 1); break;
    }
  }
}
