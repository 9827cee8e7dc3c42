#include "controls/lists/tabs/handler/TabInputHandler.h"

#include "controls/lists/tabs/Pane.h"
#include "controls/lists/tabs/Tab.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kReturnKey = 13;

// Return moves into the page unless the window has a default button.
bool bReturnGoesIntoPane(CTab& tab) {
  auto* window = dynamic_cast<CWindow*>(tab.pWindow);
  return window && !window->pGetDefaultButton();
}

}  // namespace

CTabInputHandler::CTabInputHandler(CTab* tab) noexcept : CFieldHandler(tab), tab_(tab) {}

// A press held for the context menu selects nothing.
int32_t CTabInputHandler::OnButtonDown(CFieldEvent& event) noexcept {
  if (!tab_ || !tab_->bIsEnabled()) return 0;
  if (!tab_->bShowContextMenu(event.lParam, false)) return 0;
  const int32_t index = tab_->nPaneAtPoint(event.x, event.y);
  if (index >= 0) tab_->OnPaneTapped(index);
  return 0;
}

int32_t CTabInputHandler::OnPointerMove(CFieldEvent& event) noexcept {
  if (!tab_) return 0;
  const int32_t index = tab_->nPaneAtPoint(event.x, event.y);
  if (index != tab_->nHotTab) {
    if (CPane* pane = tab_->pPaneAt(index)) tab_->SetToolTipDesc(pane->Text);
    // The hot tab has a picture of its own in a five-state tab image.
    if (tab_->bHasFiveStateImage()) tab_->InvalidateStrip();
  }
  tab_->nHotTab = index;
  return 0;
}

int32_t CTabInputHandler::OnKeyDown(CFieldEvent& event) noexcept {
  if (!tab_) return 0;
  switch (event.wParam) {
    case ui::VK_END: tab_->SelectPane(tab_->nPaneCount - 1, CTab::kReasonKey); break;
    case ui::VK_HOME: tab_->SelectPane(0, CTab::kReasonKey); break;
    case ui::VK_LEFT:
    case ui::VK_UP: tab_->SelectPreviousPane(); break;
    case ui::VK_RIGHT:
    case ui::VK_DOWN: tab_->SelectNextPane(); break;
    case ui::VK_TAB: tab_->FocusIntoPane(); return 0;
    case kReturnKey:
      if (bReturnGoesIntoPane(*tab_)) tab_->FocusIntoPane();
      return 0;
    default: return 0;
  }
  tab_->bAfterUserSelection();
  return 0;
}

int32_t CTabInputHandler::nFilter(CFieldEvent& event) noexcept {
  if (!tab_) return 0;
  if (event.wParam == ui::VK_TAB) {
    tab_->FocusIntoPane();
    return 1;
  }
  const bool alt = (event.modifier | event.modifiers) & CFieldEvent::kAlt;
  if (event.wParam == kReturnKey && !alt && bReturnGoesIntoPane(*tab_)) {
    OnKeyDown(event);
    return 1;
  }
  return 0;
}
