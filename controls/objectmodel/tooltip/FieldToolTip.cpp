// A field's tooltip: its text, and the relay of its mouse messages to the
// popup of the window that holds it while it has one.
#include "controls/objectmodel/tooltip/ToolTipPopup.h"
#include "platform/Clock.h"
#include "platform/ui/Queue.h"

namespace ui = platform::ui;

CToolTipPopup* CField::pGetToolTipPopup() noexcept {
  if (!pToolTipPopup && hWnd()) pToolTipPopup = CToolTipPopup::pCreate(this);
  return pToolTipPopup;
}

void CField::SetToolTipText(const std::u16string& text) noexcept {
  pszToolTip = text;
  if (bCreating() || !hWnd() || (byFlags & kFlagFrozen) || !pWindow || pWindow == this) return;
  if (!text.empty()) {
    pWindow->pGetToolTip();
    byPaintState |= kPaintRelaysToTooltip;
  } else if (byPaintState & kPaintRelaysToTooltip) {
    byPaintState &= uint8_t(~kPaintRelaysToTooltip);
    if (CToolTipPopup* popup = pWindow->pToolTipPopup) popup->Stop();
  }
}

void CField::SetToolTipDesc(const std::u16string& text) noexcept {
  if (bCreating()) return;
  if (text != pszToolTipDesc) pszToolTipDesc = text;
  if (!(byFlags & kFlagFrozen)) ApplyToolTip();
}

void CField::RelayToToolTip(uint32_t message, uint32_t wParam, int32_t lParam) noexcept {
  constexpr uint32_t kFirstMouse = 0x0200, kLastMouse = 0x020A;
  if (message < kFirstMouse || message > kLastMouse || !(byPaintState & kPaintRelaysToTooltip)) return;
  CToolTipPopup* popup = pWindow ? pWindow->pToolTipPopup : nullptr;
  if (!popup || !popup->hWnd()) return;
  RelayedMessage record{hWnd(), message, wParam, lParam, platform::TickCount(), {}};
  ui::SendMessage(popup->hWnd(), kMsgFieldMouse, 0, int32_t(uintptr_t(&record)));
}
