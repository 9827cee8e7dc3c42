#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/options/CheckBox.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/keys/FieldKeyTraits.h"
#include "platform/controls/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// The native control's own answer: the field base answers every key.
uint32_t nDialogCode(CField* field) noexcept {
  if (!field->hWnd() || !ui::IsWindow(field->hWnd())) return 0;
  return uint32_t(field->CallDefaultProc(ui::WM_GETDLGCODE, 0, 0));
}

}  // namespace

bool bIsFieldOfKind(CField* field, uint32_t kind) noexcept { return field && field->nGetControlType() == kind; }

bool bIsMultilineEdit(CField* field) noexcept {
  auto* edit = bIsFieldOfKind(field, CEdit::kControlType) ? dynamic_cast<CEdit*>(field) : nullptr;
  return edit && edit->bMultiline;
}

bool bEditTakesEnter(CField* field) noexcept {
  return bIsFieldOfKind(field, CEdit::kControlType) && (nDialogCode(field) & ui::DLGC_WANTALLKEYS);
}

bool bEditTypesTab(CField* field) noexcept {
  return bIsFieldOfKind(field, CEdit::kControlType) && (nDialogCode(field) & (ui::DLGC_WANTTAB | ui::DLGC_WANTALLKEYS));
}

bool bListIsOpen(CField* field, uint32_t kind) noexcept { return bIsFieldOfKind(field, kind) && field->bDroppedDown(); }

bool bHistoryListIsOpen(CField* field) noexcept {
  auto* edit = bIsFieldOfKind(field, CEdit::kControlType) ? dynamic_cast<CEdit*>(field) : nullptr;
  return edit && edit->bHistoryListOpen();
}

bool bOptionsTakeTab(CField* field, bool backwards) noexcept {
  auto* box = bIsFieldOfKind(field, CCheckBox::kControlType) ? dynamic_cast<CCheckBox*>(field) : nullptr;
  if (!box || !box->tabBetweenOptions || !box->bAcceptsInput()) return false;
  const int32_t at = box->focusIndex;
  return (backwards ? box->PreviousActiveOption(at) : box->NextActiveOption(at)) != CCheckBox::kNoOption;
}

bool bIsTableCellEditor(CField* field) noexcept {
  return field && field->hWnd() && bIsFieldOfKind(pFieldFromHwnd(ui::ParentOf(field->hWnd())), CTable::kControlType);
}
