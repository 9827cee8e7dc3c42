/*
 * Swaps one GDI object at a time into a device context and remembers what it displaced. Each
 * Select method first calls Release, so a selection never stacks on an earlier one, and SetDc must
 * come before it, since without a device context nothing is selected.
 */
#include "drawing/surface/GdiSelection.h"

#include "drawing/colour/ColourValues.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"

using namespace platform::gdi;

int32_t nEffectivePenStyle(const PenDesc& pen) noexcept {
  return bIsTransparent(pen.colour) || pen.colour == 0xFFFFFFFF || pen.width < 1 ? kPenNone : pen.style;
}

void GdiSelection::SelectBrush(const BrushDesc& brush) noexcept {
  Release();
  const bool transparent = bIsTransparent(brush.colour) || brush.colour == 0xFFFFFFFF;
  if (transparent || brush.style == kBrushHollow)
    Select(StockObject(NULL_BRUSH), false);
  else if (brush.style == kBrushSolid)
    Select(CreateSolidBrush(nColourToRgb(brush.colour)), true);
  if (!transparent && brush.style != kBrushSolid && brush.style != kBrushHollow) SetBackMode(m_dc, TRANSPARENT);
}

void GdiSelection::SelectPen(const PenDesc& pen) noexcept {
  Release();
  const int32_t style = nEffectivePenStyle(pen);
  const ColourRef colour = nColourToRgb(pen.colour);
  if (style == kPenNone)
    Select(StockObject(NULL_PEN), false);
  else
    Select(CreatePen(style == kPenDash ? PS_DASH : style == kPenInvisible ? PS_NULL : PS_SOLID, pen.width, colour),
           true);
  if (style != kPenNone && style != kPenSolid) SetBackMode(m_dc, TRANSPARENT);
}

void GdiSelection::SelectFont(Hgdi font) noexcept {
  Release();
  Select(font, false);
}

// With nowhere to select it, an owned object is deleted at once, as Release would never see it.
void GdiSelection::Select(Hgdi made, bool owned) noexcept {
  if (!made || !m_dc) {
    if (owned && made) DeleteObject(made);
    return;
  }
  m_previous = SelectObject(m_dc, made);
  m_made = made;
  m_owned = owned;
}

// The previous object goes back first, because GDI does not delete an object that is still
// selected. Clearing the fields makes a second call harmless.
void GdiSelection::Release() noexcept {
  if (!m_made) return;
  if (m_dc && m_previous) SelectObject(m_dc, m_previous);
  if (m_owned) DeleteObject(m_made);
  m_made = m_previous = 0;
  m_owned = false;
}
