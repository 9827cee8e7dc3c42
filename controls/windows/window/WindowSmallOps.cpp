// Small operations of the window: its current field while it lives and the
// focus given back to it, the message that names its kind, and its
// tooltip popup.
#include <algorithm>

#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/fields/FieldNesting.h"
#include "controls/objectmodel/tooltip/ToolTipPopup.h"
#include "controls/windows/opening/InitialFocus.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

uint32_t CWindow::nKindMessage() const noexcept { return kTypeNameWindow; }

// A field in the list of one of the window's fields (a repeater's
// template field) is the window's while that field is.
CField* CWindow::pGetCurrentField() const noexcept {
  CField* field = pCurrentField;
  if (!field || field->pWindow != this) return nullptr;
  CField* at = field;
  for (int depth = 0; at && depth < kDeepestNesting; ++depth) {
    if (std::find(Fields.begin(), Fields.end(), at) != Fields.end()) return field;
    CField* owner = at->pContainer ? at->pContainer->pOwnerField() : nullptr;
    at = owner != at ? owner : nullptr;
  }
  return nullptr;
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
