// A field's geometry: anchoring to its container's growth with the
// separator attachment, direct moves and resizes collecting the areas to
// repaint, rebasing when the anchoring flags change.
#include <algorithm>
#include <cstdlib>

#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/layout/DeferredLayout.h"
#include "controls/objectmodel/layout/Scaling.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kPositionFlags = ui::SWP_NOZORDER | ui::SWP_NOACTIVATE | ui::SWP_NOOWNERZORDER;

// One axis of the separator adjustment: the growth, and the reference
// position moved by a start separator.
struct AxisAdjustment {
  int32_t growth;
  int32_t referenceShift;
  bool moved;
};

AxisAdjustment AdjustAxis(const CField* start, const CField* end, int32_t growth, bool vertical) {
  AxisAdjustment result{growth, 0, false};
  if (!start && end) {
    result.growth = end->nSeparatorOffset(growth, vertical);
  } else if (start) {
    const int32_t shift = start->nSeparatorOffset(growth, vertical);
    result.referenceShift = shift;
    result.moved = true;
    const int64_t to = end ? end->nSeparatorOffset(growth, vertical) : growth;
    result.growth = Saturated(to - shift);
  }
  return result;
}

struct Adjusted {
  AxisAdjustment x, y;
};

Adjusted AdjustForSeparators(const CField& field, int32_t dx, int32_t dy) {
  const uint16_t flags = field.wAnchorFlags;
  Adjusted out{{dx, 0, false}, {dy, 0, false}};
  if (flags & CField::kAnchorSeparatorsY) out.y = AdjustAxis(field.pSepStartY, field.pSepEndY, dy, true);
  if (flags & CField::kAnchorSeparatorsX) out.x = AdjustAxis(field.pSepStartX, field.pSepEndX, dx, false);
  return out;
}

bool bUsesSeparators(const CField& field) {
  return (field.wAnchorFlags & (CField::kAnchorSeparatorsX | CField::kAnchorSeparatorsY)) &&
         (field.pSepStartX || field.pSepEndX || field.pSepStartY || field.pSepEndY);
}

int32_t Bounded(int32_t value, int32_t minimum, int32_t maximum) {
  if (maximum != CField::kNoMaximum) value = std::min(value, maximum);
  if (minimum != 0) value = std::max(value, minimum);
  return value;
}

// The reference geometry moved and resized by the anchors for a
// container growth (dx, dy), as a rectangle of (x, y, x + w, y + h); and
// whether a start separator moved the reference.
struct Geometry {
  ui::Rect rect;
  bool separatorMoved;
};

Geometry AnchoredGeometry(CField& field, int32_t dx, int32_t dy) {
  const uint16_t flags = field.nAnchorFlags();
  const Adjusted adjusted = AdjustForSeparators(field, dx, dy);
  const int64_t referenceX = int64_t(field.nBaseX) + adjusted.x.referenceShift;
  const int64_t referenceY = int64_t(field.nBaseY) + adjusted.y.referenceShift;
  int32_t x = Saturated(referenceX), y = Saturated(referenceY), w = field.nBaseWidth, h = field.nBaseHeight;
  if (flags & CField::kAnchorMoveX) x = Saturated(referenceX + nScaleByRate(adjusted.x.growth, field.nAnchorRateX));
  if (flags & CField::kAnchorMoveY) y = Saturated(referenceY + nScaleByRate(adjusted.y.growth, field.nAnchorRateY));
  if (flags & CField::kAnchorGrowWidth)
    w = Bounded(Saturated(int64_t(field.nBaseWidth) + nScaleByRate(adjusted.x.growth, field.nAnchorRateWidth)),
                field.nMinWidth, field.nMaxWidth);
  if (flags & CField::kAnchorGrowHeight)
    h = Bounded(Saturated(int64_t(field.nBaseHeight) + nScaleByRate(adjusted.y.growth, field.nAnchorRateHeight)),
                field.nMinHeight, field.nMaxHeight);
  if (flags & CField::kAnchorShrinkHeight)
    h = Saturated(int64_t(field.nBaseHeight) - nScaleByRate(adjusted.y.growth, field.nAnchorRateHeight));
  if (flags & CField::kAnchorShrinkWidth)
    w = Saturated(int64_t(field.nBaseWidth) - nScaleByRate(adjusted.x.growth, field.nAnchorRateWidth));
  return {{x, y, Saturated(int64_t(x) + w), Saturated(int64_t(y) + h)}, adjusted.x.moved || adjusted.y.moved};
}

}  // namespace

void CField::GetGrowthForParentDelta(int32_t dx, int32_t dy, int32_t out[2]) noexcept {
  const Adjusted adjusted = AdjustForSeparators(*this, dx, dy);
  const uint16_t flags = nAnchorFlags();
  out[0] = (flags & kAnchorGrowWidth) ? nScaleByRate(adjusted.x.growth, nAnchorRateWidth) : 0;
  out[1] = (flags & kAnchorGrowHeight) ? nScaleByRate(adjusted.y.growth, nAnchorRateHeight) : 0;
}

int32_t CField::nSeparatorOffset(int32_t growth, bool vertical) const noexcept {
  int64_t displacement = 0;
  if (!(wAnchorFlags & kAnchorSeparatorNoOwnPosition)) displacement = nSeparatorPosition(vertical);
  if (wAnchorFlags & (vertical ? kAnchorMoveY : kAnchorMoveX))
    displacement += nScaleByRate(growth, vertical ? nAnchorRateY : nAnchorRateX);
  return Saturated(displacement);
}

ui::Rect CField::WindowRectOfLogical() noexcept { return ClientRectOf(CurrentRect()); }

ui::Rect CField::AnchoredRect(int32_t dx, int32_t dy) noexcept {
  return AnchoredGeometry(*this, dx, dy).rect;
}

void CField::AnchorToParent(ui::DeferredPositions* batch, ui::Hwnd parent, int32_t dx, int32_t dy,
                            CDeferredLayout* areas) noexcept {
  if (!nAnchorFlags() || !hWnd() || (byFlags2 & kFlag2Anchoring)) return;
  byFlags2 |= kFlag2Anchoring;
  const Geometry geometry = AnchoredGeometry(*this, dx, dy);
  // The reference geometry is the outer rectangle; the stored position is
  // its window's, inside the frame.
  const int32_t w = geometry.rect.Width(), h = geometry.rect.Height();
  const int32_t x = Saturated(int64_t(geometry.rect.left) + nFrameDX), y = Saturated(int64_t(geometry.rect.top) + nFrameDY);
  const bool moved = geometry.separatorMoved || x != nX || y != nY, resized = w != nWidth || h != nHeight;
  if (!moved && !resized) {
    byFlags2 &= uint8_t(~kFlag2Anchoring);
    return;
  }
  uint32_t positionFlags = kPositionFlags | (resized ? 0 : ui::SWP_NOSIZE) | (moved ? 0 : ui::SWP_NOMOVE);
  if (moved) {
    if (areas) CollectMoveAreas(Saturated(int64_t(x) - nX), Saturated(int64_t(y) - nY), *areas, bUsesSeparators(*this));
    nX = x;
    nY = y;
  }
  if (resized) {
    if (areas) CollectResizeAreas(Saturated(int64_t(w) - nWidth), Saturated(int64_t(h) - nHeight), *areas);
    nWidth = std::max(w, 0);
    nHeight = std::max(h, 0);
  }
  const bool direct = bDirectPositioning() || (byFlags & kFlagFrozen);
  if (direct) BeforeDirectPositioning();
  ui::Rect rect = WindowRectOfLogical();
  if (batch && *batch && ui::ParentOf(hWnd()) == parent && !direct) {
    *batch = ui::DeferPosition(*batch, hWnd(), 0, rect.left, rect.top, rect.Width(), rect.Height(), positionFlags);
  } else {
    if (pContainer && pContainer->bIsScrollingPane()) {
      ui::Rect now{};
      ui::WindowRect(hWnd(), &now);
      ui::MapPoints(0, ui::ParentOf(hWnd()), reinterpret_cast<ui::Point*>(&now), 2);
      if (now.left == kParkedPosition && now.top == kParkedPosition)
        rect = {kParkedPosition, kParkedPosition, kParkedPosition + rect.Width(), kParkedPosition + rect.Height()};
    }
    ui::SetWindowPosition(hWnd(), 0, rect.left, rect.top, rect.Width(), rect.Height(), positionFlags);
  }
  byFlags2 &= uint8_t(~kFlag2Anchoring);
}

namespace {

ui::Rect Intersection(const ui::Rect& a, const ui::Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool bEmpty(const ui::Rect& r) { return r.left >= r.right || r.top >= r.bottom; }

ui::Rect Offset(ui::Rect r, int32_t dx, int32_t dy) {
  return {Saturated(int64_t(r.left) + dx), Saturated(int64_t(r.top) + dy), Saturated(int64_t(r.right) + dx),
          Saturated(int64_t(r.bottom) + dy)};
}

// The rectangle (in the window's client coordinates) for the window and,
// converted, for each of its descendants.
void AddWithChildren(CDeferredLayout& areas, int32_t kind, ui::Hwnd window, ui::Rect rect) {
  areas.Add(kind, window, rect);
  ui::Point origin{0, 0};
  ui::ClientToScreen(window, &origin);
  for (ui::Hwnd child = ui::RelatedWindow(window, ui::GW_CHILD); child;
       child = ui::RelatedWindow(child, ui::GW_HWNDNEXT)) {
    ui::Point inner{0, 0};
    ui::ClientToScreen(child, &inner);
    AddWithChildren(areas, kind, child, Offset(rect, origin.x - inner.x, origin.y - inner.y));
  }
}

// A field's window rectangle in its parent's client coordinates.
ui::Rect WindowInParent(ui::Hwnd window) {
  ui::Rect rect{};
  ui::WindowRect(window, &rect);
  ui::MapPoints(0, ui::ParentOf(window), reinterpret_cast<ui::Point*>(&rect), 2);
  return rect;
}

// The part of a parent rectangle inside another field's window, in that
// window's coordinates, for it and its descendants.
void AddForField(CDeferredLayout& areas, int32_t kind, CField* other, const ui::Rect& inParent) {
  if (!other->hWnd()) return;
  const ui::Rect window = WindowInParent(other->hWnd());
  const ui::Rect part = Intersection(inParent, window);
  if (bEmpty(part)) return;
  AddWithChildren(areas, kind, other->hWnd(), Offset(part, -window.left, -window.top));
}

bool bShowsThrough(CField* field) { return field->bIsTransparent() || field->bPaintsThrough(); }

}  // namespace

void CField::CollectMoveAreas(int32_t dx, int32_t dy, CDeferredLayout& areas, bool separatorUsed) noexcept {
  if (!hWnd() || (dx == 0 && dy == 0)) return;
  AddWithChildren(areas, CDeferredLayout::kInvalidateWithParent, hWnd(),
                  {-nFrameDX, -nFrameDY, Saturated(int64_t(nWidth) - nFrameDX), Saturated(int64_t(nHeight) - nFrameDY)});
  const int32_t ax = std::abs(dx), ay = std::abs(dy);
  ui::Rect horizontal = dx > 0 ? ui::Rect{0, 0, ax, nHeight} : ui::Rect{nWidth - ax, 0, nWidth, nHeight};
  ui::Rect vertical = dy > 0 ? ui::Rect{0, 0, nWidth, ay} : ui::Rect{0, nHeight - ay, nWidth, nHeight};
  horizontal = Offset(horizontal, nX, nY);
  vertical = Offset(vertical, nX, nY);
  const ui::Hwnd parent = ui::ParentOf(hWnd());
  if (parent) {
    areas.Add(CDeferredLayout::kInvalidate, parent, horizontal);
    areas.Add(CDeferredLayout::kInvalidate, parent, vertical);
  }
  for (CField* below : FieldsBelow()) {
    AddForField(areas, CDeferredLayout::kInvalidateWithParent, below, horizontal);
    AddForField(areas, CDeferredLayout::kInvalidateWithParent, below, vertical);
  }
  ui::Rect own = WindowInParent(hWnd());
  if (dx < 0) own.left = Saturated(int64_t(own.left) + dx);
  if (dy < 0) own.top = Saturated(int64_t(own.top) + dy);
  for (CField* above : FieldsAbove()) {
    if (!above->bVisible || !above->hWnd() || !bShowsThrough(above)) continue;
    const uint16_t nibble = above->nAnchorFlags() & 0xF;
    if (!separatorUsed && nibble != 0 && !(nibble & kAnchorGrowWidth)) continue;
    AddForField(areas, CDeferredLayout::kInvalidateWithParent, above, own);
  }
}

void CField::CollectResizeAreas(int32_t dw, int32_t dh, CDeferredLayout& areas) noexcept {
  if (bDirectPositioning() || !hWnd()) return;
  const int32_t oldWidth = nWidth, oldHeight = nHeight;
  nWidth = std::max(0, Saturated(int64_t(nWidth) + dw));
  nHeight = std::max(0, Saturated(int64_t(nHeight) + dh));
  const ui::Rect client = ClientRectOf({0, 0, nWidth, nHeight});
  const int32_t oldClientWidth = nClientWidth, oldClientHeight = nClientHeight;
  nClientWidth = client.Width();
  nClientHeight = client.Height();
  if (nClientWidth != oldClientWidth || nClientHeight != oldClientHeight) {
    const uint8_t before = byPaintState;
    byPaintState |= kPaintSuspended;
    OnClientSize(nClientWidth, nClientHeight);
    byPaintState = uint8_t((byPaintState & ~kPaintSuspended) | (before & kPaintSuspended));
  }
  const bool vertical = UpdateVerticalScrollBar(), horizontal = UpdateHorizontalScrollBar();
  if (vertical || horizontal) areas.Add(CDeferredLayout::kFrameChanged, hWnd(), {0, 0, 1, 1});
  const int32_t wideW = std::max(oldWidth, nWidth), wideH = std::max(oldHeight, nHeight);
  if (bRepaintsWholeOnResize()) {
    AddWithChildren(areas, CDeferredLayout::kInvalidateWithParent, hWnd(),
                    {-nFrameDX, -nFrameDY, Saturated(int64_t(wideW) - nFrameDX), Saturated(int64_t(wideH) - nFrameDY)});
  } else {
    if (dh != 0)
      AddWithChildren(areas, CDeferredLayout::kInvalidateWithParent, hWnd(),
                      {0, std::min(oldHeight, nHeight) - nFrameDY, wideW, wideH});
    if (dw != 0)
      AddWithChildren(areas, CDeferredLayout::kInvalidateWithParent, hWnd(),
                      {std::min(oldWidth, nWidth) - nFrameDX, 0, wideW, wideH});
  }
  if (const ui::Hwnd parent = ui::ParentOf(hWnd())) {
    if (dh < 0) areas.Add(CDeferredLayout::kInvalidateDescendants, parent, Offset({0, nHeight, oldWidth, oldHeight}, nX, nY));
    if (dw < 0) areas.Add(CDeferredLayout::kInvalidateDescendants, parent, Offset({nWidth, 0, oldWidth, oldHeight}, nX, nY));
  }
  ui::Rect own = WindowInParent(hWnd());
  if (dw < 0) own.right = Saturated(int64_t(own.right) - dw);
  if (dh < 0) own.bottom = Saturated(int64_t(own.bottom) - dh);
  for (CField* above : FieldsAbove()) {
    if (!above->bVisible || !above->hWnd() || !bShowsThrough(above)) continue;
    AddForField(areas,
                above->bIsTransparent() ? CDeferredLayout::kInvalidateWithParent : CDeferredLayout::kInvalidateParentOnly,
                above, own);
  }
}

void CField::MoveTo(int32_t x, int32_t y) noexcept {
  if (hWnd() && !bDirectPositioning()) {
    const ui::Rect now = WindowInParent(hWnd());
    const ui::Rect target = Offset(WindowRectOfLogical(), Saturated(int64_t(x) - nX), Saturated(int64_t(y) - nY));
    if (now.left == target.left && now.top == target.top) return;
    CDeferredLayout areas;
    CollectMoveAreas(Saturated(int64_t(target.left) - now.left), Saturated(int64_t(target.top) - now.top), areas, false);
    nX = x;
    nY = y;
    ui::SetWindowPosition(hWnd(), 0, target.left, target.top, 0, 0, kPositionFlags | ui::SWP_NOSIZE);
    nX = x;
    nY = y;
    if (!pContainerField) RecomputeOverlaps(0);
    areas.Apply();
    if (!(byPaintState & kPaintSuspended)) RepaintNow();
    return;
  }
  nX = x;
  nY = y;
  if (!bCreating() && !pContainerField) RecomputeOverlaps(0);
}

void CField::ResizeTo(int32_t width, int32_t height) noexcept {
  width = std::max(width, 0);
  height = std::max(height, 0);
  const int32_t oldWidth = nWidth, oldHeight = nHeight;
  nWidth = width;
  nHeight = height;
  if (bDirectPositioning()) return BeforeDirectPositioning();
  if (!hWnd()) return;
  const ui::Rect window = WindowRectOfLogical();
  ui::Rect now{};
  ui::WindowRect(hWnd(), &now);
  if (now.Width() == window.Width() && now.Height() == window.Height()) return;
  CDeferredLayout areas;
  nWidth = oldWidth;
  nHeight = oldHeight;
  CollectResizeAreas(Saturated(int64_t(width) - oldWidth), Saturated(int64_t(height) - oldHeight), areas);
  nWidth = width;
  nHeight = height;
  byPaintState |= kPaintSizingItself;
  ui::SetWindowPosition(hWnd(), 0, 0, 0, window.Width(), window.Height(), kPositionFlags | ui::SWP_NOMOVE);
  byPaintState &= uint8_t(~kPaintSizingItself);
  if (!pContainerField) RecomputeOverlaps(0);
  areas.Apply();
  RepaintNow();
}

void CField::SetAnchorFlags(uint32_t value) noexcept {
  const uint16_t old = wAnchorFlags;
  const uint16_t added = uint16_t(value & 0xF);
  wAnchorFlags = uint16_t((old & ~0xF) | added);
  if (bCreating() || !hWnd() || !pContainer || (old & added) || !added) return;
  int32_t dx = 0, dy = 0;
  pContainer->GetGrowth(&dx, &dy);
  // Each reference gives up the share of the growth that anchoring adds
  // back, so the field stays where it is at every rate.
  if (added & kAnchorMoveY) nBaseY = Saturated(int64_t(nBaseY) - nScaleByRate(dy, nAnchorRateY));
  if (added & kAnchorGrowHeight) nBaseHeight = Saturated(int64_t(nBaseHeight) - nScaleByRate(dy, nAnchorRateHeight));
  if (added & kAnchorMoveX) nBaseX = Saturated(int64_t(nBaseX) - nScaleByRate(dx, nAnchorRateX));
  if (added & kAnchorGrowWidth) nBaseWidth = Saturated(int64_t(nBaseWidth) - nScaleByRate(dx, nAnchorRateWidth));
}

void CField::ForgetSeparator(const CField* separator) noexcept {
  for (CField** slot : {&pSepEndY, &pSepStartY, &pSepEndX, &pSepStartX})
    if (*slot == separator) *slot = nullptr;
}
