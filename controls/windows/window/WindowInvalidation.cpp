// Invalidating a window invalidates the part of each of its shown fields
// that the area covers (the fields' windows are not the window's pixels),
// down to the inner windows of the kinds made of several system windows.
#include <vector>

#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/windows/window/FieldCoordinates.h"
#include "controls/windows/window/Window.h"
#include "controls/windows/window/WindowInvalidation.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// The rectangle from one window's client coordinates into another's.
ui::Rect Mapped(ui::Hwnd from, ui::Hwnd to, ui::Rect rect) noexcept {
  ui::MapPoints(from, to, reinterpret_cast<ui::Point*>(&rect), 2);
  return rect;
}

bool bHasInnerWindows(CField* field) noexcept {
  const uint32_t kind = field->nGetControlType();
  return kind == control_types::kTable || kind == control_types::kCombo || kind == control_types::kHost;
}

}  // namespace

void InvalidateChildWindows(ui::Hwnd window, const ui::Rect& rect) noexcept {
  for (ui::Hwnd child = ui::RelatedWindow(window, ui::GW_CHILD); child;
       child = ui::RelatedWindow(child, ui::GW_HWNDNEXT)) {
    ui::Rect outer{};
    if (!ui::WindowRect(child, &outer)) continue;
    const ui::Rect part = Mapped(0, window, outer).Intersect(rect);
    if (part.IsEmpty()) continue;
    const ui::Rect inChild = Mapped(window, child, part);
    ui::InvalidateRect(child, &inChild, false);
    InvalidateChildWindows(child, inChild);
  }
}

void CWindow::Invalidate(const ui::Rect* rect, uint32_t flags) noexcept {
  if (!hWnd() || (byFlags & kFlagFrozen) || !ui::IsWindowVisible(hWnd())) return;
  CField::Invalidate(rect, flags);
  for (CField* field : std::vector<CField*>(Fields)) {
    if (!field->hWnd() || !ui::IsWindowVisible(field->hWnd())) continue;
    if (!rect) {
      field->Invalidate(nullptr, flags);
      continue;
    }
    ui::Rect outer{};
    if (!ui::WindowRect(field->hWnd(), &outer)) continue;
    const ui::Rect part = Mapped(0, hWnd(), outer).Intersect(*rect);
    if (part.IsEmpty()) continue;
    ui::Rect inField = part;
    ConvertFieldRect(&inField, this, kOwnClientOrigin, field, kOwnClientOrigin);
    field->Invalidate(&inField, kInvalidateNoPropagation);
    if (bHasInnerWindows(field)) InvalidateChildWindows(field->hWnd(), inField);
  }
}
