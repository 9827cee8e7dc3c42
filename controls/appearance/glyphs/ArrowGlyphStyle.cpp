/*
 * Paints an arrow button: the frame through the base class, then a triangle or a sign on top,
 * moved one pixel right and down while pressed. Draw overwrites the colours and the shape from its
 * arguments on each call, so values set on the style beforehand do not last. For the image shape,
 * the picture and its state are settled before the base class draws.
 */
#include "controls/appearance/glyphs/ArrowGlyphStyle.h"

#include <algorithm>

#include "controls/appearance/colours/Shades.h"
#include "controls/appearance/imageframes/ImageFrame.h"
#include "controls/objectmodel/fields/Field.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Records.h"

namespace gdi = platform::gdi;

CArrowGlyphStyle::CArrowGlyphStyle() noexcept : CFrameStyle(kBackgroundOnly) {
  nBackground = kColourButtonFace;
  nFrameColour = kColourHighlight3D;
  nSecondColour = kColourButtonShadow;
}

void CArrowGlyphStyle::Draw(const SPaintTarget& paint, const uint32_t (&colours)[4], const CFrameStyle& shapeSource,
                            int32_t direction, bool pressed, bool disabled, bool forcedState) noexcept {
  nBackground = colours[0], nFrameColour = colours[1], nSecondColour = colours[2], nGlyphColour = colours[3];
  int32_t shape = shapeSource.nShape;
  // Pressing picks the counterpart shape: 3 becomes 4, 6 becomes 5 and 12 becomes 11; other shapes
  // are kept.
  if (pressed) shape = shape == kRingFrameSecond ? kRingSecondFrame : shape == kRaised ? kSunken
                     : shape == kBlackFrame ? kBlackSecond : shape;
  SetShape(shape);
  if (shape == kImage) {
    if (pOwner) TakeImageFrom(shapeSource);
    bSetImageState(pressed ? kStateDown : forcedState ? kStateDisabled : nOwnerImageState());
  }
  CFrameStyle::Draw(paint);
  const int32_t shift = pressed ? 1 : 0;
  const SPaintTarget glyph{paint.dc, paint.x + shift, paint.y + shift};
  if (disabled) {
    // The offset copy must come first: the second one covers it except for an edge at the lower
    // right, which gives the engraved look.
    DrawGlyph({glyph.dc, glyph.x + 1, glyph.y + 1}, direction, nFrameColour);
    DrawGlyph(glyph, direction, nSecondColour);
  } else {
    DrawGlyph(glyph, direction, nGlyphColour);
  }
}

// An image frame still without an image takes the source frame's, its
// parts, state count and image.
void CArrowGlyphStyle::TakeImageFrom(const CFrameStyle& source) noexcept {
  // A frame that already holds an image keeps it. CopyFrom leaves the image out, so it is attached
  // separately below.
  if (!pImageFrame || pImageFrame->pGetImage() || !source.pImageFrame) return;
  pImageFrame->CopyFrom(*source.pImageFrame);
  nStateCount = source.nStateCount;
  AttachImage(source.pImageFrame->pGetImage());
}

// The owner's state picks the image; its read-only and greyed states show
// the plain one.
int32_t CArrowGlyphStyle::nOwnerImageState() const noexcept {
  if (!pOwner) return kStatePlain;
  const int32_t state = pOwner->nGetStateDirect();
  return state == CField::kReadOnly || state == CField::kGreyed ? kStatePlain : state;
}

void CArrowGlyphStyle::DrawGlyph(const SPaintTarget& paint, int32_t direction, uint32_t colour) noexcept {
  const uint32_t rgb = nColourToRgb(colour);
  if (rgb == kNothingToPaint) return;
  const int32_t w = rect.right - rect.left - 6, h = rect.bottom - rect.top - 6;
  const bool sideways = direction == kLeft || direction == kRight;
  // The triangle's base is about twice its depth, so the side it points along counts double. A 16
  // x 16 button leaves 10 x 10 after the margin: length is min(20, 10) = 10, r = 11 and n = 5
  // lines. A length of 0 or less gives no triangle lines.
  const int32_t length = sideways ? std::min(h, 2 * w) : std::min(2 * h, w);
  // Length 2 would give 3 / 2 = 1 line, a mere dot; 4 gives two.
  const int32_t r = length == 2 ? 4 : length + 1;
  const int32_t n = r / 2;
  const int32_t left = rect.left + paint.x, top = rect.top + paint.y;
  const int32_t cx = (rect.left + rect.right) / 2 + paint.x, cy = (rect.top + rect.bottom) / 2 + paint.y;
  const gdi::Hgdi pen = gdi::CreatePen(gdi::PS_SOLID, 1, rgb);
  const gdi::Hgdi previousPen = gdi::SelectObject(paint.dc, pen);
  if (nGlyph == kSign) {
    const gdi::Hgdi brush = gdi::CreateSolidBrush(rgb);
    const gdi::Hgdi previousBrush = gdi::SelectObject(paint.dc, brush);
    // With r = 25, a = 6 and b = 2: the bar's coordinates span 13 by 5. Up and right add the
    // upright bar and make a plus; left and down stay a minus.
    const int32_t a = r / 4, b = r / 12;
    gdi::DrawRectangle(paint.dc, cx - 1 - a, cy - b - 1, cx + a, cy + b);
    if (direction == kUp || direction == kRight) gdi::DrawRectangle(paint.dc, cx - 1 - b, cy - a - 1, cx + b, cy + a);
    gdi::SelectObject(paint.dc, previousBrush);
    gdi::DeleteObject(brush);
  } else {
    const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
    for (int32_t i = 0; i < n; ++i) {
      platform::ui::Point line[2];
      switch (direction) {
        case kUp: {
          const int32_t y = top + (height - n) / 2 + i;
          line[0] = {cx - 1 - i, y}, line[1] = {cx + i, y};
          break;
        }
        case kDown: {
          const int32_t y = top + (height + n) / 2 - 1 - i;
          line[0] = {cx - 1 - i, y}, line[1] = {cx + i, y};
          break;
        }
        case kLeft: {
          const int32_t x = left + (width - n) / 2 + i;
          line[0] = {x, cy - 1 - i}, line[1] = {x, cy + i};
          break;
        }
        default: {
          const int32_t x = left + (width + n) / 2 - 1 - i;
          line[0] = {x, cy - 1 - i}, line[1] = {x, cy + i};
          break;
        }
      }
      gdi::Polyline(paint.dc, line, 2);
    }
  }
  // The old pen goes back first, because GDI does not delete a pen that is still selected.
  gdi::SelectObject(paint.dc, previousPen);
  gdi::DeleteObject(pen);
}
