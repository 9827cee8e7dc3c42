// The field naming, field array and focus functions of the function table.
#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/functions/FieldReferences.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/window/Window.h"

namespace {

// What the call's first argument names in the current window: a field,
// else a table's column; 10063 with the name and "?" when neither exists.
struct FieldOrColumn {
  CField* field = nullptr;
  CTableColumn* column = nullptr;
};

FieldOrColumn CallFieldOrColumn(const CFunctionCall& call) noexcept {
  const char16_t* name = call.pszText(0);
  FieldOrColumn found{pFindFieldInCurrentWindow(name), nullptr};
  if (!found.field) found.column = pColumnOfCurrentWindow(name);
  if (!found.field && !found.column) RaiseControlsError(call.pError(), kErrNotAFieldObject, name, u"?");
  return found;
}

// The field to focus (a table's column stands for its cell), with the
// array index of the second argument when it has one.
CField* pFocusTarget(const CFunctionCall& call) noexcept {
  const FieldOrColumn found = CallFieldOrColumn(call);
  CField* field = found.column ? found.column->pCell() : found.field;
  if (!field) return nullptr;
  if (call.nCount() > 1)
    if (CField* element = pArrayElement(*field, call.nInteger(1))) return element;
  return field;
}

void RequestFocusFor(void* record, CComponentBase* library, void** arguments, int32_t kind) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  if (CField* field = pFocusTarget(call)) GiveFocusByRequest(*field, kind);
}

// Kind 1: the focus moves now; kind 2: it is asked for after the running
// code; kind 3: as kind 1, without telling the machine.
void SetFocusRequest1(void* record, CComponentBase* library, void** arguments) {
  RequestFocusFor(record, library, arguments, 1);
}
void SetFocusRequest2(void* record, CComponentBase* library, void** arguments) {
  RequestFocusFor(record, library, arguments, 2);
}
void SetFocusRequest3(void* record, CComponentBase* library, void** arguments) {
  RequestFocusFor(record, library, arguments, 3);
}

void FieldExists(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (call.bUsable()) call.ReturnBoolean(bFieldExists(call.pszText(0)));
}

void GetFirstFieldName(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CWindow* window = pCallWindow(call, 0);
  call.ReturnText(window ? pszFirstFieldName(*window) : u"");
}

void CountElements(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const char16_t* name = call.pszText(0);
  CField* field = *name ? pFindFieldInCurrentWindow(name) : nullptr;
  call.ReturnInteger(field ? nCountArrayElements(*field) : 0);
}

// A table's column has its table's edit control while the table edits.
void FieldHandle(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const FieldOrColumn found = CallFieldOrColumn(call);
  if (found.field) return call.ReturnHandle(pGetFieldHwnd(*found.field));
  CTable* table = found.column ? found.column->pTable() : nullptr;
  CField* editor = table && table->editing ? table->pEditorOf(table->editColumn) : nullptr;
  call.ReturnHandle(editor ? pGetFieldHwnd(*editor) : 0);
}

// Part 1: the list part of a combo, part 2 its edit window; parts 3 to 5
// no window; any other part the field itself (null for a part the field
// does not have).
void hListFieldWindow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CField* field = pCallField(call, 0);
  if (!field) return call.ReturnHandle(0);
  auto* combo = dynamic_cast<CComboBox*>(field);
  CListBox* list = combo ? combo->pListPart() : nullptr;
  switch (call.nInteger(1)) {
    case 1: return call.ReturnHandle(list ? pGetFieldHwnd(*list) : 0);
    case 2: return call.ReturnHandle(combo ? combo->hNativeEdit() : 0);
    case 3: case 4: case 5: return call.ReturnHandle(0);
    default: return call.ReturnHandle(pGetFieldHwnd(*field));
  }
}

void FocusedArrayIndex(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (call.bUsable()) call.ReturnInteger(nGetFocusedArrayIndex());
}

void CurrentArrayIndex(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (call.bUsable()) call.ReturnInteger(nGetCurrentArrayIndex());
}

// The field a popup window was opened for, as the popup's code asks.
void GetOpenerFieldName(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CWindow* window = pGetCurrentWindow();
  call.ReturnText(window ? std::u16string_view(window->pszOpenerField) : u"");
}

// The focused field's name as the language gives it; empty when none.
void GetFocusedFieldName(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (call.bUsable()) ReturnFieldReference(call, pGetFocusedField());
}

// (window name): the name of that window's current field; empty when none.
void GetCurrentFieldOfWindow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CWindow* window = pFindWindow(call.pszText(0));
  ReturnFieldReference(call, window ? pGetCurrentFieldOfWindow(*window) : nullptr);
}

// (field): the name of its container: the parent window of a window (by
// alias or name), the table of a column, the window of another field;
// empty for none, a name of nothing included (the call raises no error).
void GetContainerReference(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const char16_t* name = call.pszText(0);
  CField* field = pFindFieldInCurrentWindow(name);
  if (!field) field = pFindWindow(name);
  if (!field) {
    CTableColumn* column = pColumnOfCurrentWindow(name);
    return ReturnFieldReference(call, column ? column->pTable() : nullptr);
  }
  CField* container = pGetContainer(*field);
  auto* window = dynamic_cast<CWindow*>(container);
  if (window && dynamic_cast<CWindow*>(field)) return call.ReturnText(window->pAliasOrName());
  ReturnFieldReference(call, container);
}

constexpr uint32_t kField[] = {kSigNone, kSigText, 0};
constexpr uint32_t kFieldAndIndex[] = {kSigNone, kSigText, kSigInteger, 0};
constexpr uint32_t kExists[] = {kSigBoolean, kSigText, 0};
constexpr uint32_t kFirst[] = {kSigTextResult, 0};
constexpr uint32_t kFirstOfWindow[] = {kSigTextResult, kSigText, 0};
constexpr uint32_t kCount[] = {kSigInteger, kSigText, 0};
constexpr uint32_t kHandle[] = {kSigHandle, kSigText, 0};
constexpr uint32_t kHandleOfPart[] = {kSigHandle, kSigText, kSigInteger, 0};
constexpr uint32_t kIndex[] = {kSigInteger, 0};

constexpr ControlsSyntaxRow kFocusNow[] = {{SetFocusRequest1, kField}, {SetFocusRequest1, kFieldAndIndex}};
constexpr ControlsSyntaxRow kFocusLater[] = {{SetFocusRequest2, kField},
                                             {SetFocusRequest2, kFieldAndIndex}};
constexpr ControlsSyntaxRow kFocusQuiet[] = {{SetFocusRequest3, kField}};
constexpr ControlsSyntaxRow kExistsSyntaxes[] = {{FieldExists, kExists}};
constexpr ControlsSyntaxRow kFirstSyntaxes[] = {{GetFirstFieldName, kFirst}, {GetFirstFieldName, kFirstOfWindow}};
constexpr ControlsSyntaxRow kCountSyntaxes[] = {{CountElements, kCount}};
constexpr ControlsSyntaxRow kHandleSyntaxes[] = {{FieldHandle, kHandle}, {hListFieldWindow, kHandleOfPart}};
constexpr ControlsSyntaxRow kIndexSyntaxes[] = {{FocusedArrayIndex, kIndex}};
constexpr ControlsSyntaxRow kCurrentIndexSyntaxes[] = {{CurrentArrayIndex, kIndex}};
constexpr ControlsSyntaxRow kOpenerSyntaxes[] = {{GetOpenerFieldName, kFirst}};
constexpr uint32_t kNameOfField[] = {kSigTextResult, kSigText, 0};
constexpr ControlsSyntaxRow kFocusedSyntaxes[] = {{GetFocusedFieldName, kFirst},
                                                  {GetCurrentFieldOfWindow, kNameOfField}};
constexpr ControlsSyntaxRow kContainerSyntaxes[] = {{GetContainerReference, kNameOfField}};

constexpr ControlsFunctionRow kRows[] = {
    {41, u"DonneFocus", u"SetFocus", kFocusNow},
    {127, u"DonneFocusPlusTard", u"SetFocusLater", kFocusLater},
    {263, u"DonneFocusSilencieux", u"SetFocusQuietly", kFocusQuiet},
    {129, u"ChampExiste", u"FieldExists", kExistsSyntaxes},
    {203, u"PremierChamp", u"FirstField", kFirstSyntaxes},
    {176, u"NombreElements", u"CountElements", kCountSyntaxes},
    {30, u"ChampHandle", u"FieldHandle", kHandleSyntaxes},
    {178, u"IndiceEnCours", u"FocusedIndex", kIndexSyntaxes},
    {184, u"IndiceCourant", u"CurrentArrayIndex", kCurrentIndexSyntaxes},
    {125, u"ChampOuvrant", u"OpenerField", kOpenerSyntaxes},
    {28, u"ChampEnCours", u"FocusedField", kFocusedSyntaxes},
    {122, u"ChampConteneur", u"FieldContainer", kContainerSyntaxes},
};

}  // namespace

std::span<const ControlsFunctionRow> FieldReferenceFunctionRows() noexcept { return kRows; }
