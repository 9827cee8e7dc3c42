// A popup window opens beside the field of its parent window it was opened
// for: the placement itself is PlacePopupAt's.
#include <string_view>

#include "controls/windows/window/PopupPlacement.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

CField* CWindow::pPopupAnchor() noexcept {
  CWindow* parent = pParentWindow;
  if (!bPopup || !parent || parent->bDestroyed || !parent->hWnd() || pszOpenerField.empty()) return nullptr;
  CField* anchor = parent->pFindField(pszOpenerField.c_str());
  if (!anchor && std::u16string_view(parent->pszGetName()) == pszOpenerField) anchor = parent;
  return anchor && anchor->hWnd() ? anchor : nullptr;
}

void CWindow::PlacePopup(ui::Rect* rect) noexcept {
  CField* anchor = pPopupAnchor();
  ui::Rect area{};
  if (!anchor || !ui::WindowRect(anchor->hWnd(), &area)) return;
  const bool mayShrink = bResizable && nMinHeight < nDescHeight;
  const PopupPlacement placed = PlacePopupAt(area, *rect, nPopupFlags, ui::SystemMetric(ui::SM_CXSCREEN),
                                             ui::SystemMetric(ui::SM_CYSCREEN), mayShrink ? nMinHeight : -1);
  nPopupFlags = placed.flags;
  *rect = rcPopup = placed.rect;
}
