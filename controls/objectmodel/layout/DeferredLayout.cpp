#include "controls/objectmodel/layout/DeferredLayout.h"

#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kAppliedFlags = 512;

ui::Point ClientOrigin(ui::Hwnd window) {
  ui::Point origin{0, 0};
  ui::ClientToScreen(window, &origin);
  return origin;
}

ui::Rect Shifted(ui::Rect rect, int32_t dx, int32_t dy) {
  return {Saturated(int64_t(rect.left) + dx), Saturated(int64_t(rect.top) + dy), Saturated(int64_t(rect.right) + dx),
          Saturated(int64_t(rect.bottom) + dy)};
}

// The rectangle of the window's client coordinates in its parent's.
void InvalidateInParent(ui::Hwnd window, ui::Rect rect) {
  const ui::Hwnd parent = ui::ParentOf(window);
  if (!parent) return;
  const ui::Point child = ClientOrigin(window), holder = ClientOrigin(parent);
  const ui::Rect moved = Shifted(rect, child.x - holder.x, child.y - holder.y);
  ui::InvalidateRect(parent, &moved, false);
}

void RefreshScroll(ui::Hwnd window) {
  if (CField* field = pFieldFromHwnd(window)) field->RefreshScrollBars();
}

}  // namespace

void CDeferredLayout::Add(int32_t kind, ui::Hwnd window, ui::Rect rect) {
  if (rect.left >= rect.right || rect.top >= rect.bottom) return;
  if (!window || window == ui::DesktopWindow()) return;
  entries_.push_back({kind, window, rect});
}

void CDeferredLayout::Apply() noexcept {
  for (const Entry& entry : entries_) {
    if (CField* field = pFieldFromHwnd(entry.window)) field->nLastInvalidateFlags = kAppliedFlags;
    switch (entry.kind) {
      case kInvalidate:
        ui::InvalidateRect(entry.window, &entry.rect, false);
        break;
      case kInvalidateWithParent:
        RefreshScroll(entry.window);
        ui::InvalidateRect(entry.window, &entry.rect, false);
        InvalidateInParent(entry.window, entry.rect);
        break;
      case kFrameChanged:
        ui::SetWindowPosition(entry.window, 0, 0, 0, 0, 0,
                              ui::SWP_FRAMECHANGED | ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_NOACTIVATE |
                                  ui::SWP_NOZORDER);
        break;
      case kInvalidateDescendants:
        ui::InvalidateRect(entry.window, &entry.rect, false);
        InvalidateDescendants(entry.window, entry.rect);
        break;
      case kInvalidateParentOnly:
        RefreshScroll(entry.window);
        InvalidateInParent(entry.window, entry.rect);
        break;
      case kMoveTo:
        ui::SetWindowPosition(entry.window, 0, entry.rect.left, entry.rect.top, 0, 0,
                              ui::SWP_NOSIZE | ui::SWP_NOACTIVATE | ui::SWP_NOZORDER);
        break;
      default:
        break;
    }
  }
}

void InvalidateDescendants(ui::Hwnd window, ui::Rect rect) noexcept {
  const ui::Point origin = ClientOrigin(window);
  for (ui::Hwnd child = ui::RelatedWindow(window, ui::GW_CHILD); child;
       child = ui::RelatedWindow(child, ui::GW_HWNDNEXT)) {
    const ui::Point inner = ClientOrigin(child);
    const ui::Rect moved = Shifted(rect, origin.x - inner.x, origin.y - inner.y);
    InvalidateDescendants(child, moved);
    ui::InvalidateRect(child, &moved, false);
  }
}
