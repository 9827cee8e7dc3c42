// Small operations of the window: its current field while it lives, the
// message that names its kind, and its tooltip popup.
#include <algorithm>

#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/tooltip/ToolTipPopup.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

uint32_t CWindow::nKindMessage() const noexcept { return kTypeNameWindow; }

CField* CWindow::pGetCurrentField() const noexcept {
  CField* field = pCurrentField;
  if (!field || field->pWindow != this) return nullptr;
  return std::find(Fields.begin(), Fields.end(), field) != Fields.end() ? field : nullptr;
}

CToolTipPopup* CWindow::pGetToolTip() noexcept {
  if (hWnd() && pToolTipPopup && !ui::IsWindow(pToolTipPopup->hWnd())) {
    CToolTipPopup* gone = pToolTipPopup;
    pToolTipPopup = nullptr;
    gone->nReleaseReference();
  }
  return pGetToolTipPopup();
}
