// Focus movement by keys: Tab, Shift+Tab and Enter along the tab order of
// the focus chain holding the current field (wrapping at its ends), as a
// move by the user; Up and Down leaving a button, or an edit field at its
// first or last line.
#include "controls/appearance/utilities/DeviceKind.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "controls/standard/button/Button.h"
#include "controls/standard/edit/Edit.h"
#include "controls/windows/keys/FieldKeyTraits.h"
#include "controls/windows/window/Window.h"
#include "platform/controls/Edit.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

bool bIsCandidate(CField* field) noexcept { return field->bCanTakeFocus() && field->nTabIndex != CField::kNoTabIndex; }

// The caret's line in a multi-line edit control: first or last.
bool bCaretOnEdgeLine(ui::Hwnd edit, bool up) noexcept {
  const uint32_t selection = uint32_t(ui::SendMessage(edit, ui::EM_GETSEL, 0, 0));
  const int32_t line = ui::SendMessage(edit, ui::EM_LINEFROMCHAR, selection & 0xFFFF, 0);
  if (line < 0) return true;
  return up ? line == 0 : line + 1 >= ui::SendMessage(edit, ui::EM_GETLINECOUNT, 0, 0);
}

}  // namespace

bool CWindow::bMoveFocus(bool backwards, bool ctrl) noexcept {
  CField* current = pKeyFocusField();
  if (!current) return false;
  const bool edit = bIsFieldOfKind(current, CEdit::kControlType);
  if (edit && !backwards && !ctrl && bEditTypesTab(current)) return false;
  CWindowFieldList* chain = current->pContainer;
  if (!chain || (ctrl && bIsMultilineEdit(current))) return false;
  bool alone = chain == this;
  for (uint32_t i = 0; alone && i < nCount(); ++i)
    if (CField* other = pFieldAt(i); other != current && bIsCandidate(other)) alone = false;
  if (alone && current->bCanTakeFocus()) {
    current->SetFocusDirect();
    return true;
  }
  // A move by the user: the field left and the field entered run their events.
  if (CField* target = backwards ? chain->pFocusBefore(current) : chain->pFocusAfter(current))
    target->bSetFocus(CField::kReasonUser, nullptr);
  return true;
}

bool CWindow::bArrowsMoveFocus(CField* field, ui::Hwnd focus, bool up) noexcept {
  if (!field || (field->pContainerField && field->pContainerField != this)) return false;
  if (bIsFieldOfKind(field, CButton::kControlType)) return true;
  if (bIsSmartphone() && bIsFieldOfKind(field, CComboBox::kControlType) && !field->bDroppedDown()) return true;
  if (!bIsFieldOfKind(field, CEdit::kControlType) || bEditTakesEnter(field)) return false;
  if (!focus || !bIsMultilineEdit(pFieldFromHwnd(focus))) return true;
  return bCaretOnEdgeLine(focus, up);
}
