// The language functions on how a list meets its user: the row under a
// point, the drop-down of a combo opened by program, and the list's search
// option (a search by the start of the rows' texts).
#include "common/values/CTypedValue.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/functions/ElementNames.h"
#include "controls/windows/functions/FieldReferences.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/ListFieldCalls.h"
#include "controls/windows/functions/WindowLookup.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kScreenPoint = 0x10000, kRowUnderPoint = 1;

// Mode 1: the 1-based row under the point (-1 when none), the point in
// the list's client area or, with bit 0x10000, on the screen. Only list
// boxes and image lists answer (10153); another mode raises 10042 and gives "".
void vListRowAtPoint(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CField* field = pFindFieldInCurrentWindow(call.pszText(0));
  CTypedValue result;
  result.SetInt32(0);
  auto* list = dynamic_cast<CListBox*>(field);
  if (!list || !bIsListBoxKind(list->nGetControlType())) {
    if (field) RaiseControlsError(call.pError(), kErrNotAListBox, field->pszGetName(), KindTextOf(*field).c_str());
    else RaiseControlsError(call.pError(), kErrNotAListBox, call.pszText(0), u"?");
    return call.ReturnValue(result);
  }
  uint32_t mode = uint32_t(call.nInteger(1));
  ui::Point point{call.nInteger(2), call.nInteger(3)};
  if (mode & kScreenPoint) {
    if (list->hWnd()) ui::ScreenToClient(list->hWnd(), &point);
    mode &= ~kScreenPoint;
  }
  if (mode != kRowUnderPoint) {
    RaiseControlsError(call.pError(), kErrBadWaitPolicy, int32_t(mode));
    result.SetString(u"");
    return call.ReturnValue(result);
  }
  const int32_t row = list->nRowFromPoint(point.x, point.y);
  result.SetInt32(row < 0 ? -1 : row + 1);
  call.ReturnValue(result);
}

// The combo takes the focus (a combo column's cell of the current row),
// then its drop-down opens; 10008 for a field that is not a combo.
void ListOpenDropDown(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const char16_t* name = call.pszText(0);
  auto* combo = dynamic_cast<CComboBox*>(pFieldOrColumnCell(name));
  if (!combo) return RaiseControlsError(call.pError(), kErrNotACombo, name);
  constexpr int32_t kFocusForDropDown = 4;
  GiveFocusByRequest(*combo, kFocusForDropDown);
  combo->bOpenDropDown(CComboBox::kOpenByProgram);
}

// The new value (true when none is given) of a list box, an image list, a
// table or a combo; the result is the previous one (false for other lists).
void bListSetSearchOption(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CListBox* list = pResolveListField(call);
  const uint32_t kind = list ? nListFieldKind(*list) : 0;
  if (!bIsListBoxKind(kind) && kind != CTable::kControlType && kind != control_types::kCombo &&
      kind != control_types::kTableCombo)
    return call.ReturnBoolean(false);
  const bool previous = list->searchOption != 0;
  list->searchOption = call.nCount() < 2 || call.bBoolean(1) ? 1 : 0;
  call.ReturnBoolean(previous);
}

constexpr uint32_t kRowAtPoint[] = {kSigValue, kSigText, kSigInteger, kSigInteger, kSigInteger, 0};
constexpr ControlsSyntaxRow kRowsAtPoint[] = {{vListRowAtPoint, kRowAtPoint}};
constexpr uint32_t kField[] = {kSigNone, kSigText, 0};
constexpr ControlsSyntaxRow kDropDowns[] = {{ListOpenDropDown, kField}};
constexpr uint32_t kOption[] = {kSigBoolean, kSigText, 0};
constexpr uint32_t kOptionValue[] = {kSigBoolean, kSigText, kSigBoolean, 0};
constexpr ControlsSyntaxRow kOptions[] = {{bListSetSearchOption, kOption}, {bListSetSearchOption, kOptionValue}};

constexpr ControlsFunctionRow kRows[] = {
    {236, u"ListeInfoXY", u"ListInfoXY", kRowsAtPoint},
    {39, u"ListeOuvreCombo", u"ListOpenDropDown", kDropDowns},
    {131, u"ListeOptionRecherche", u"ListSearchOption", kOptions},
};

}  // namespace

std::span<const ControlsFunctionRow> ListInteractionFunctionRows() noexcept { return kRows; }
