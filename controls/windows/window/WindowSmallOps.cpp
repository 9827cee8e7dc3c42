// Small operations of the window: its current field while it lives and the
// focus given back to it, the message that names its kind, and its
// tooltip popup.
#include <algorithm>

#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/tooltip/ToolTipPopup.h"
#include "controls/windows/opening/InitialFocus.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

uint32_t CWindow::nKindMessage() const noexcept { return kTypeNameWindow; }

CField* CWindow::pGetCurrentField() const noexcept {
  CField* field = pCurrentField;
  if (!field || field->pWindow != this) return nullptr;
  return std::find(Fields.begin(), Fields.end(), field) != Fields.end() ? field : nullptr;
}

void CWindow::OnFocusReceived() noexcept {
  CField* current = pGetCurrentField();
  if (current && current->hWnd()) {
    if (ui::GetFocus() != current->hWnd()) current->SetFocusDirect();
    return;
  }
  if (!current && bRunsModally) SetInitialFocus(*this);
}

CToolTipPopup* CWindow::pGetToolTip() noexcept {
  if (hWnd() && pToolTipPopup && !ui::IsWindow(pToolTipPopup->hWnd())) {
    CToolTipPopup* gone = pToolTipPopup;
    pToolTipPopup = nullptr;
    gone->nReleaseReference();
  }
  return pGetToolTipPopup();
}
