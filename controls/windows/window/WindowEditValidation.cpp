// A validation button checks the window's edit fields before its click:
// each edit field of the window checks its content as when it is left,
// and the first one that refuses it takes the focus with its error shown.
#include "controls/standard/edit/Edit.h"
#include "controls/windows/window/Window.h"

bool CWindow::bValidateEditFields() noexcept {
  const std::vector<CField*> fields = Fields;
  for (CField* field : fields) {
    auto* edit = dynamic_cast<CEdit*>(field);
    if (!edit || edit->nGetControlType() != CEdit::kControlType || !edit->hWnd()) continue;
    edit->nAddReference();
    const bool accepted = edit->bValidateOnExit();
    if (!accepted && edit->hWnd()) edit->bTakeFocus(CField::kReasonCode, nullptr);
    edit->nReleaseReference();
    if (!accepted) return false;
  }
  return true;
}
