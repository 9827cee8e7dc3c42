// Painting of a field in a fixed order: what shows through a transparent
// field (its parent's background and the fields below), its own background
// or appearance, its content, then the parts of the overlapping fields
// drawn after it; directly or through an off-screen buffer.
#include <algorithm>
#include <vector>

#include "controls/appearance/utilities/Offscreen.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

// The tab control: fields over it are excluded by their client areas only.
constexpr uint32_t kTabControlType = 16;

ui::Point ScreenOrigin(ui::Hwnd window) {
  ui::Point origin{0, 0};
  if (window) ui::ClientToScreen(window, &origin);
  return origin;
}

// The client origin of a field in screen coordinates: its window's, or,
// without one, its logical place in its owning window.
ui::Point FieldScreenOrigin(CField* field) {
  if (field->hWnd()) return ScreenOrigin(field->hWnd());
  ui::Point origin = field->pWindow ? ScreenOrigin(field->pWindow->hWnd()) : ui::Point{0, 0};
  return {origin.x + field->nX, origin.y + field->nY};
}

// Another field's logical rectangle relative to this field's client origin.
ui::Rect RelativeRect(CField* self, CField* other) {
  const ui::Rect rect = other->CurrentRect();
  const ui::Point parent = other->hWnd() ? ScreenOrigin(ui::ParentOf(other->hWnd()))
                                         : (other->pWindow ? ScreenOrigin(other->pWindow->hWnd()) : ui::Point{0, 0});
  const ui::Point own = FieldScreenOrigin(self);
  const int32_t dx = parent.x - own.x, dy = parent.y - own.y;
  return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

ui::Rect Clipped(ui::Rect rect, const ui::Rect& to) {
  return {std::max(rect.left, to.left), std::max(rect.top, to.top), std::min(rect.right, to.right),
          std::min(rect.bottom, to.bottom)};
}

bool bEmpty(const ui::Rect& r) { return r.left >= r.right || r.top >= r.bottom; }

std::vector<CField*> SortedByOrder(const std::vector<CField*>& list) {
  std::vector<CField*> sorted(list);
  std::stable_sort(sorted.begin(), sorted.end(), [](const CField* a, const CField* b) { return nCompareOrder(a, b) < 0; });
  return sorted;
}

// Paints another field's caption (and its content for the kinds drawn
// without a window) into its rectangle of this device context.
void PaintOtherAt(ui::Hdc dc, CField* other, const ui::Rect& rect, const ui::Rect& clip, bool excludeClient) {
  const ui::Rect visible = Clipped(rect, clip);
  if (bEmpty(visible)) return;
  const int32_t saved = gdi::SaveDc(dc);
  gdi::IntersectClipRect(dc, visible.left, visible.top, visible.right, visible.bottom);
  const int32_t left = rect.left + other->nFrameDX, top = rect.top + other->nFrameDY;
  if (excludeClient) gdi::ExcludeClipRect(dc, left, top, left + other->nClientWidth, top + other->nClientHeight);
  ui::Point previous{};
  gdi::SetViewportOrigin(dc, 0, 0, &previous);
  gdi::SetViewportOrigin(dc, previous.x + left, previous.y + top);
  other->PaintCaption(dc);
  if (other->bDrawsContentWithoutWindow()) other->PaintContent(dc);
  gdi::SetViewportOrigin(dc, previous.x, previous.y);
  gdi::RestoreDc(dc, saved);
}

// Whether the field or one of the fields holding it has fields drawn
// after it.
bool bItOrAnOwnerHasFieldsAbove(CField* field) {
  for (CField* at = field; at;) {
    if (!at->FieldsAbove().empty()) return true;
    CField* next = at->pContainer ? at->pContainer->pOwnerField() : nullptr;
    at = next == at ? nullptr : next;
  }
  return false;
}

}  // namespace

bool CField::bIsTransparent() noexcept {
  const uint32_t colour = nBackgroundColour();
  return colour == kColourNone || colour == kColourUnresolved;
}

bool CField::bPaintsThrough() noexcept { return bIsTransparent(); }

bool CField::bDrawsContentWithoutWindow() noexcept {
  const uint32_t kind = nGetControlType();
  return kind == 3 || kind == 4 || kind == 8 || kind == 33;
}

void CField::PaintAppearance(ui::Hdc dc) noexcept {
  if (bIsTransparent()) return;
  const ui::Hgdi brush = hCreateColourBrush(nBackgroundColour());
  gdi::FillRect(dc, {0, 0, nClientWidth, nClientHeight}, brush);
  gdi::DeleteObject(brush);
}

void CField::PaintCaption(ui::Hdc dc) noexcept {
  if (pszCaption.empty()) return;
  const int32_t mode = gdi::SetBackMode(dc, 1);
  const uint32_t colour = pAppearance ? pAppearance->nTextColour() : kColourBlack;
  const uint32_t previous = gdi::SetTextColour(dc, nColourToRgb(colour) & kColourWhite);
  gdi::TextOut(dc, 0, 0, pszCaption.c_str(), int32_t(pszCaption.size()));
  gdi::SetTextColour(dc, previous);
  gdi::SetBackMode(dc, mode);
}

bool CField::bUseOffscreenBuffer() noexcept {
  if ((byPaintState & kPaintNextThroughBuffer) && !(byPaintState & kPaintNoBuffer)) {
    byPaintState &= uint8_t(~kPaintNextThroughBuffer);
    return true;
  }
  if (byPaintState & kPaintNoBuffer) return false;
  return bContentWantsBuffer();
}

void CField::PaintField(ui::Hdc dc, bool noExclusion, bool noBackground) noexcept {
  if (nClientWidth <= 0 || nClientHeight <= 0) return;
  const ui::Rect client{0, 0, nClientWidth, nClientHeight};
  if (!gdi::RectVisible(dc, client)) return;
  nAddReference();
  int32_t saved = noExclusion ? 0 : ExcludeFieldsAbove(dc, 1);
  // Without memory for the buffer the field paints on the target.
  CDoubleBuffer buffer;
  buffer.hTarget = dc, buffer.right = nClientWidth, buffer.bottom = nClientHeight;
  if (bUseOffscreenBuffer() && buffer.bCreate()) {
    if (bIsTransparent()) {
      if (noBackground) buffer.CaptureTarget();
      else PaintParentBackground(buffer.hDc, client);
    }
    PaintAppearance(buffer.hDc);
    PaintContent(buffer.hDc);
    buffer.CopyToTarget();
    buffer.Release();
  } else {
    if (bIsTransparent() && !noBackground) PaintParentBackground(dc, client);
    PaintAppearance(dc);
    if (!saved) saved = gdi::SaveDc(dc);
    gdi::IntersectClipRect(dc, 0, 0, nClientWidth, nClientHeight);
    PaintContent(dc);
  }
  if (saved) gdi::RestoreDc(dc, saved);
  if (!FieldsAbove().empty()) PaintFieldsAbove(dc);
  nReleaseReference();
}

// What shows through a transparent field: the background of the opaque
// field whose list holds it (a field group), else its window's.
void CField::PaintParentBackground(ui::Hdc dc, ui::Rect rect) noexcept {
  CField* owner = pContainer ? pContainer->pOwnerField() : nullptr;
  if (!owner || owner == this || owner->bIsTransparent()) owner = pWindow;
  if (!owner || owner == this) return;
  const ui::Point own = FieldScreenOrigin(this), holder = FieldScreenOrigin(owner);
  const int32_t dx = own.x - holder.x, dy = own.y - holder.y;
  const int32_t saved = gdi::SaveDc(dc);
  gdi::IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  owner->PaintBackgroundUnder(dc, {dx, dy, dx + nClientWidth, dy + nClientHeight});
  gdi::RestoreDc(dc, saved);
  if (!FieldsBelow().empty()) PaintFieldsBelow(dc);
}

void CField::PaintBackgroundUnder(ui::Hdc dc, const ui::Rect& rect) noexcept {
  ui::Point previous{};
  gdi::SetViewportOrigin(dc, 0, 0, &previous);
  gdi::SetViewportOrigin(dc, previous.x - rect.left, previous.y - rect.top);
  PaintAppearance(dc);
  gdi::SetViewportOrigin(dc, previous.x, previous.y);
}

void CField::PaintFieldsBelow(ui::Hdc dc) noexcept {
  const ui::Rect client{0, 0, nClientWidth, nClientHeight};
  const int32_t saved = gdi::SaveDc(dc);
  gdi::IntersectClipRect(dc, 0, 0, nClientWidth, nClientHeight);
  for (CField* below : std::vector<CField*>(FieldsBelow()))
    if (below->bIsVisibleInPlane()) PaintOtherAt(dc, below, RelativeRect(this, below), client, false);
  gdi::RestoreDc(dc, saved);
}

void CField::PaintFieldsAbove(ui::Hdc dc) noexcept {
  const ui::Rect client{0, 0, nClientWidth, nClientHeight};
  for (CField* above : SortedByOrder(FieldsAbove()))
    if (above->bIsVisibleInPlane())
      PaintOtherAt(dc, above, RelativeRect(this, above), client, !above->bDrawsContentWithoutWindow());
}

int32_t CField::ExcludeFieldsAbove(ui::Hdc dc, int32_t mode, int32_t* saved, ui::Point offset) noexcept {
  int32_t own = 0;
  if (!saved) saved = &own;
  if (pWindow && pWindow != this && pWindow->hWnd() && hWnd() && !ui::IsDescendant(pWindow->hWnd(), hWnd()))
    return *saved;
  ExcludeOwnerOverlaps(dc, saved, offset);
  if (FieldsAbove().empty()) return *saved;
  const ui::Rect bounds = mode == 1 ? ui::Rect{-nFrameDX, -nFrameDY, nWidth - nFrameDX, nHeight - nFrameDY}
                                    : ui::Rect{0, 0, nClientWidth, nClientHeight};
  const bool tab = nGetControlType() == kTabControlType;
  for (CField* above : std::vector<CField*>(FieldsAbove())) {
    if (!above->bIsVisibleInPlane()) continue;
    ui::Rect rect = RelativeRect(this, above);
    if (above->bPaintsThrough() || tab) {
      const int32_t left = rect.left + above->nFrameDX, top = rect.top + above->nFrameDY;
      rect = {left, top, left + above->nClientWidth, top + above->nClientHeight};
    }
    rect = Clipped(rect, bounds);
    if (bEmpty(rect)) continue;
    rect = {rect.left + offset.x, rect.top + offset.y, rect.right + offset.x, rect.bottom + offset.y};
    if (!gdi::RectVisible(dc, rect)) continue;
    if (!*saved) *saved = gdi::SaveDc(dc);
    gdi::ExcludeClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  }
  return *saved;
}

// A field inside a field group is also kept off the fields drawn over the
// group (and over the group's own owners), each exclusion taken in the
// group's coordinates and moved by this field's place in the group.
void CField::ExcludeOwnerOverlaps(ui::Hdc dc, int32_t* saved, ui::Point offset) noexcept {
  CField* owner = pContainer ? pContainer->pOwnerField() : nullptr;
  if (!owner || owner == this || owner == pWindow || !pWindow || !bItOrAnOwnerHasFieldsAbove(owner)) return;
  const ui::Point inner = FieldScreenOrigin(this), outer = FieldScreenOrigin(owner);
  owner->ExcludeFieldsAbove(dc, 0, saved, {offset.x + outer.x - inner.x, offset.y + outer.y - inner.y});
}

void CField::ExcludeFromDC(ui::Hdc dc, CField* other, uint32_t flags, int32_t* saved) noexcept {
  if (!hWnd() || !other || !other->hWnd() || bExcludesItself() || bIsTransparent()) return;
  ui::Rect screen{};
  if (!ui::WindowRect(hWnd(), &screen)) return;
  const ui::Rect rect = other->ScreenRectToField(screen);
  if (!bEmpty(rect) && gdi::RectVisible(dc, rect)) {
    if (!*saved) *saved = gdi::SaveDc(dc);
    gdi::ExcludeClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  }
  if (flags & 1)
    for (CField* above : std::vector<CField*>(FieldsAbove()))
      if (above->bIsVisibleInPlane()) above->ExcludeFromDC(dc, other, 0, saved);
}

int32_t CField::ExcludeAboveFromDC(ui::Hdc dc) noexcept {
  int32_t saved = 0;
  for (CField* above : std::vector<CField*>(FieldsAbove()))
    if (above->bIsVisibleInPlane()) above->ExcludeFromDC(dc, this, 0, &saved);
  return saved;
}

bool CField::bIsPartlyHidden() noexcept {
  if (!hWnd()) return false;
  const ui::Hdc dc = ui::ClientDc(hWnd());
  bool hidden = false;
  if (const int32_t saved = ExcludeFieldsAbove(dc, 0)) {
    hidden = true;
    gdi::RestoreDc(dc, saved);
  } else {
    ui::Rect box{};
    const int32_t kind = gdi::ClipBox(dc, &box);
    constexpr int32_t kComplexRegion = 3;
    hidden = kind == kComplexRegion || box.left > 0 || box.top > 0 || box.right < nClientWidth || box.bottom < nClientHeight;
  }
  ui::ReleaseDc(hWnd(), dc);
  return hidden;
}

bool CField::bRepaintsScrolledContents() noexcept { return bIsPartlyHidden() || bIsTransparent(); }
