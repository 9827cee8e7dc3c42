/*
 * Lays out, paints, hit-tests and invalidates a block of rows that starts at the top of the
 * owner's client area and ends in a separator. All of these walk the items from nFirstShown with
 * the owner's row height, so painting, hits and invalidation agree on where an item is. Once the
 * owner is scrolled past its first row the walks are empty and only the separator remains. The
 * strip keeps row numbers, and the owner must renumber them when its rows move.
 */
#include "controls/lists/listbox/ItemStrip.h"

#include <algorithm>

#include "controls/lists/companions/PaintContext.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/lists/listbox/ListBoxCompanions.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Records.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

int32_t CItemStrip::nFirstShown() const noexcept {
  // Answering the item count, one past the last index, makes each loop over the shown items end at
  // once.
  return owner_->nFirstVisibleRow() > 0 ? int32_t(rows.size()) : 0;
}

int32_t CItemStrip::nWidth() const noexcept { return owner_->nFieldWidth(); }

void CItemStrip::Paint(CPaintContext& context, CListBoxPainter& painter, int32_t* y) noexcept {
  const int32_t height = owner_->nGetRowHeight();
  // *y moves on for items outside the painted area too, so what follows lands in its place.
  for (size_t item = size_t(nFirstShown()); item < rows.size(); ++item, *y += height) {
    const ui::Rect rect{0, *y, nWidth(), *y + height};
    if (context.bRectVisible(&rect)) painter.PaintRow(rows[item], context, 0, *y, height);
  }
  PaintSeparator(context, y);
}

void CItemStrip::PaintSeparator(CPaintContext& context, int32_t* y) noexcept {
  const int32_t width = nWidth(), top = *y;
  *y += kSeparatorHeight;
  // *y has already moved, so a context without a device context still gets the right height.
  if (!context.dc) return;
  const gdi::Hgdi brush = gdi::CreateSolidBrush(CListBoxPainter::kBackColour);
  gdi::FillRect(context.dc, context.Moved({0, top, width, top + kSeparatorHeight}), brush);
  gdi::DeleteObject(brush);
  const int32_t x = context.xOffset, line = context.yOffset + top;
  for (int32_t offset : {0, 2}) {
    const gdi::Hgdi pen = gdi::CreatePen(gdi::PS_SOLID, 1, kSeparatorColour);
    const gdi::Hgdi old = gdi::SelectObject(context.dc, pen);
    const gdi::Point points[2] = {{x + 1, line + offset}, {x + width - 2, line + offset}};
    gdi::Polyline(context.dc, points, 2);
    // The old pen goes back first, because a pen still selected into a device context must not be
    // deleted.
    gdi::SelectObject(context.dc, old);
    gdi::DeleteObject(pen);
  }
}

int32_t CItemStrip::nHitTest(int32_t x, int32_t y) const noexcept {
  const int64_t height = owner_->nGetRowHeight();
  int64_t top = 0;
  for (int32_t item = nFirstShown(); item < int32_t(rows.size()); ++item, top += height)
    if (x >= 0 && x < nWidth() && y >= top && y < top + height) return item;
  return -1;
}

int32_t CItemStrip::nTotalHeight() const noexcept {
  const int64_t shown = int64_t(rows.size()) - nFirstShown();
  // Three items of 20 pixels give 3 * 20 + 4 = 64. The product is made in 64 bits and cut to half
  // the int32_t range, which leaves callers room to add to it.
  return int32_t(std::min<int64_t>(shown * owner_->nGetRowHeight() + kSeparatorHeight, INT32_MAX / 2));
}

bool CItemStrip::InvalidateItem(int32_t row) noexcept {
  if (!owner_->hWnd()) return false;
  const int32_t height = owner_->nGetRowHeight();
  int32_t top = 0;
  for (size_t item = size_t(nFirstShown()); item < rows.size(); ++item, top += height)
    if (rows[item] == row) return bInvalidate(top, top + height);
  return false;
}

bool CItemStrip::InvalidateAll() noexcept { return bInvalidate(0, nTotalHeight()); }

bool CItemStrip::bInvalidate(int32_t top, int32_t bottom) noexcept {
  if (!owner_->hWnd()) return false;
  const ui::Rect rect{0, top, nWidth(), bottom};
  return ui::InvalidateRect(owner_->hWnd(), &rect, true);
}
