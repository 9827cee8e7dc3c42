#include "controls/lists/tabs/handler/PaneContainer29InputHandler.h"

#include "controls/lists/tabs/Pane.h"
#include "controls/lists/tabs/PaneContainer29.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kReturnKey = 13;

bool bReturnGoesIntoPane(CPaneContainer29& container) {
  auto* window = dynamic_cast<CWindow*>(container.pWindow);
  return window && !window->pGetDefaultButton();
}

}  // namespace

CPaneContainer29InputHandler::CPaneContainer29InputHandler(CPaneContainer29* container) noexcept
    : CFieldHandler(container), container_(container) {}

int32_t CPaneContainer29InputHandler::OnButtonDown(CFieldEvent& event) noexcept {
  if (!container_ || !container_->bIsEnabled()) return 0;
  // A press held for the context menu opens no page.
  const int32_t index = container_->nPaneAtPoint(event.x, event.y);
  if (index >= 0 && container_->bShowContextMenu(event.lParam, false)) container_->OnPaneTapped(index);
  return 0;
}

int32_t CPaneContainer29InputHandler::OnPointerMove(CFieldEvent& event) noexcept {
  if (!container_) return 0;
  const int32_t index = container_->nPaneAtPoint(event.x, event.y);
  container_->nHotHeader = index;
  if (index >= 0) ui::TrackMouseLeave(container_->hWnd());
  if (index == container_->nLastHoveredHeader) return 0;
  if (CPane* pane = container_->pPaneAt(index)) container_->SetToolTipDesc(pane->Text);
  container_->nLastHoveredHeader = index;
  if (container_->hWnd()) ui::InvalidateRect(container_->hWnd(), nullptr, true);
  return 0;
}

void CPaneContainer29InputHandler::OnHoverEnd() noexcept {
  if (container_) container_->OnHoverEnd();
}

int32_t CPaneContainer29InputHandler::OnKeyDown(CFieldEvent& event) noexcept {
  if (!container_) return 0;
  if (event.wParam == ui::VK_TAB) {
    container_->FocusIntoPane();
    return 0;
  }
  if (event.wParam == kReturnKey) {
    if (bReturnGoesIntoPane(*container_)) container_->FocusIntoPane();
    return 0;
  }
  if (!((event.modifier | event.modifiers) & CFieldEvent::kCtrl)) return 0;
  switch (event.wParam) {
    case ui::VK_END: container_->SelectPane(container_->nPaneCount - 1, CPaneContainer29::kReasonKey); break;
    case ui::VK_HOME: container_->SelectPane(0, CPaneContainer29::kReasonKey); break;
    case ui::VK_UP: container_->SelectPreviousPane(); break;
    case ui::VK_DOWN: container_->SelectNextPane(); break;
    default: return 0;
  }
  container_->NotifyChange();
  return 0;
}

int32_t CPaneContainer29InputHandler::nFilter(CFieldEvent& event) noexcept {
  if (!container_) return 0;
  if (event.wParam == ui::VK_TAB) {
    container_->FocusIntoPane();
    return 1;
  }
  const bool alt = (event.modifier | event.modifiers) & CFieldEvent::kAlt;
  if (event.wParam == kReturnKey && !alt && bReturnGoesIntoPane(*container_)) {
    OnKeyDown(event);
    return 1;
  }
  return 0;
}
