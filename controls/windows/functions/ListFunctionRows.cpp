// The language functions that add, insert, modify, delete, select, search
// and fill the rows of list fields (and of tables, where they accept them).
#include <algorithm>
#include <array>
#include <utility>
#include <string>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/ListFieldCalls.h"
#include "controls/windows/functions/MarkupLiteral.h"
#include "controls/windows/functions/ValueSignatures.h"

namespace {

// A combo notes a row text that carries a key.
void NoteComboRowKey(CListBox& list, const std::u16string& text) noexcept {
  if (CComboBox* combo = pComboOf(list)) combo->NoteRowKey(text);
}

// A row appended from its text: a table's from its tab-separated cells.
bool bListAppendRow(CListBox& list, const std::u16string& text) noexcept {
  NoteComboRowKey(list, text);
  if (auto* table = dynamic_cast<CTable*>(&list)) return table->nAddRowFromText(text, CTable::kAddSelectsFirst) >= 0;
  return list.nAddRowText(text) >= 0;
}

// A row inserted from its text: a plain table's through its own insertion
// (its cells, its sorted place).
bool bListInsertText(CListBox& list, const std::u16string& text, int32_t index) noexcept {
  NoteComboRowKey(list, text);
  auto* table = dynamic_cast<CTable*>(&list);
  if (table && table->nGetControlType() == CTable::kControlType) return table->nInsertRowFromText(text, index, 0) >= 0;
  return list.nInsertRowText(text, index) >= 0;
}

// A text of several lines adds a row per line (CR LF taken as LF).
bool bListAddLines(CListBox& list, std::u16string text) noexcept {
  for (size_t at = text.find(u"\r\n"); at != std::u16string::npos; at = text.find(u"\r\n", at)) text.erase(at, 1);
  for (size_t start = 0;;) {
    const size_t end = text.find(u'\n', start);
    if (!bListAppendRow(list, text.substr(start, end == std::u16string::npos ? end : end - start))) return false;
    if (end == std::u16string::npos) return true;
    start = end + 1;
  }
}

// The list of the call's first argument, refused when it browses a file.
CListBox* pEditableList(const CFunctionCall& call) noexcept {
  CListBox* list = pResolveListField(call);
  return list && !bRefuseBrowsingList(call, *list) ? list : nullptr;
}

void bListAddRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CListBox* list = pEditableList(call);
  call.ReturnBoolean(list && bListAddLines(*list, call.pszText(1)));
}

// Without a row, before the current row (appended when there is none).
void bListInsertRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CListBox* list = pEditableList(call);
  if (!list) return call.ReturnBoolean(false);
  const CComboRowKeeper keeper(*list);
  const std::u16string text = call.pszText(1);
  if (call.nCount() < 3 && list->nGetCurrentRow() < 0) return call.ReturnBoolean(bListAppendRow(*list, text));
  const int32_t index = call.nCount() < 3 ? list->nGetCurrentRow() : std::max(call.nInteger(2) - 1, 0);
  const bool inserted = bListInsertText(*list, text, index);
  call.ReturnBoolean(!bTakePendingErrorInto(call.pError()) && inserted);
}

}  // namespace

void ListSelectRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  if (CListBox* list = pResolveListField(call)) SelectRowAndMore(call, *list);
}

void ListUnselectRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CListBox* list = pResolveListField(call);
  int32_t index = -1;
  if (!list || !bResolveRowIndex(call, *list, call.nInteger(1, -1), &index)) return;
  if (CComboBox* combo = pComboOf(*list)) return combo->SelectRow(-1);
  list->UnselectRow(index);
  if (list->bMultipleSelection()) ListSelectMoreRows(call, *list, -1);
}

void nListSelectedRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CListBox* list = pResolveListField(call);
  call.ReturnInteger(list ? nSelectedRowNumber(*list, call.nInteger(1, 1)) : -1);
}

void ListSelectAll(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  if (CListBox* list = pResolveListField(call)) list->SelectAll();
}

namespace {

// Row -1 deletes the selected rows of a list box, and of a table when
// several are selected. A row that cannot be deleted (its record kept by
// the file) leaves its error to the program.
void bListDeleteRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CListBox* list = pEditableList(call);
  const int32_t row = call.nInteger(1, -1);
  int32_t index = -1;
  if (!list || !bResolveRowIndex(call, *list, row, &index)) return;
  if (auto* combo = dynamic_cast<CComboBox*>(list->owningCombo)) return combo->DeleteRow(index);
  const bool table = dynamic_cast<CTable*>(list) != nullptr;
  if (row == -1 && (!table || list->SelectedRows().size() > 1)) return list->DeleteSelectedRows();
  if (!list->bDeleteRow(index)) bTakePendingErrorInto(call.pError());
}

void ListModifyRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CListBox* list = pResolveListField(call);
  int32_t index = -1;
  if (!list || !bResolveRowIndex(call, *list, call.nInteger(2, -1), &index)) return;
  // A table combo's rows are a table's, changed through the combo.
  if (CComboBox* combo = pComboOf(*list)) return combo->ModifyRow(index, call.pszText(1));
  if (dynamic_cast<CTable*>(list)) return RaiseControlsError(call.pError(), kErrTableRowText, list->pszGetName());
  list->ModifyRowText(index, call.pszText(1));
}

// The row text of a list that keeps a value beside each row: the text
// followed by the value's text as a literal block of the markup; false
// when there is no memory for it.
bool bKeptValueRowText(const CFunctionCall& call, uint32_t index, std::u16string* text) noexcept {
  try {
    const CTypedValue* value = call.pValue(index);
    *text = call.pszText(1) + MarkupLiteral(value ? CListBox::pszValueText(*value) : std::u16string());
    return true;
  } catch (...) {
    return false;
  }
}

// A row that keeps the value given, appended.
void bListAddValueRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CListBox* list = pResolveValueListField(call);
  std::u16string text;
  if (!list || bRefuseBrowsingList(call, *list) || !bKeptValueRowText(call, 2, &text)) return call.ReturnBoolean(false);
  CComboBox* combo = pComboOf(*list);
  const int32_t row = combo ? combo->nAddRow(text, 0) : list->nAddRowText(text);
  call.ReturnBoolean(row >= 0 && !bTakePendingErrorInto(call.pError()));
}

// Row -1 (or none given) inserts before the current row; the text keeps
// the value given.
void bListInsertValueRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CListBox* list = pResolveValueListField(call);
  if (!list || bRefuseBrowsingList(call, *list)) return call.ReturnBoolean(false);
  const CComboRowKeeper keeper(*list);
  const int32_t row = call.nInteger(3, -1);
  const int32_t index = std::max(row < 0 ? list->nGetCurrentRow() : row - 1, 0);
  std::u16string text;
  if (!bKeptValueRowText(call, 2, &text)) return call.ReturnBoolean(false);
  const bool inserted = index >= list->nGetRowCount() ? list->nAddRowText(text) >= 0
                                                      : list->nInsertRowText(text, index) >= 0;
  call.ReturnBoolean(inserted && !bTakePendingErrorInto(call.pError()));
}

void ListModifyValueRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CListBox* list = pResolveValueListField(call);
  int32_t index = -1;
  std::u16string text;
  if (!list || !bResolveRowIndex(call, *list, call.nInteger(3, -1), &index) || !bKeptValueRowText(call, 2, &text))
    return;
  if (CComboBox* combo = pComboOf(*list)) return combo->ModifyRow(index, text);
  list->ModifyRowText(index, text);
}

void ListDeleteAll(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CListBox* list = pEditableList(call);
  if (!list) return;
  if (auto* combo = dynamic_cast<CComboBox*>(list->owningCombo)) return combo->DeleteAllRows();
  list->DeleteAll();
}

// Search modes: bit 0 the whole text, bit 1 blanks ignored, bit 2 (the
// list's search option off) passed on as it stands. A combo searches its
// own way (a table combo its displayed column); tables give -1.
void nListSearch(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CListBox* list = pResolveListField(call);
  CComboBox* combo = list ? pComboOf(*list) : nullptr;
  if (!list || (!combo && dynamic_cast<CTable*>(list))) return call.ReturnInteger(-1);
  const bool exact = call.nCount() < 3 || call.bBoolean(2);
  const uint32_t mode = (list->searchOption ? 2u : 6u) | (exact ? 1u : 0u);
  const int32_t start = std::max(call.nInteger(3, 1) - 1, 0);
  CTypedValue value;
  value.SetString(call.pszText(1));
  const int32_t row = combo ? combo->nFindRow(value, mode, start) : list->nFindText(call.pszText(1), mode, start);
  call.ReturnInteger(row < 0 ? -1 : row + 1);
}

// The list's rows become the records of a data file: its browse item
// (the file's first key when empty), displayed and stored items.
void ListFillFromDataFile(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CListBox* list = pEditableList(call);
  if (!list || dynamic_cast<CTable*>(list)) return;
  if (list->FillFromDataFile(call.pszText(1), call.pszText(2), call.pszText(3), call.pszText(4))) return;
  bTakePendingErrorInto(call.pError());
}

constexpr uint32_t kField[] = {kSigNone, kSigText, 0};
constexpr uint32_t kFieldAndText[] = {kSigNone, kSigText, kSigText, 0};
constexpr uint32_t kFieldTextAndRow[] = {kSigNone, kSigText, kSigText, kSigInteger, 0};
constexpr uint32_t kFieldAndRow[] = {kSigNone, kSigText, kSigInteger, 0};
constexpr uint32_t kAddField[] = {kSigBoolean, kSigText, 0};
constexpr uint32_t kAddText[] = {kSigBoolean, kSigText, kSigText, 0};
constexpr uint32_t kInsertRow[] = {kSigBoolean, kSigText, kSigText, kSigInteger, 0};
constexpr uint32_t kSelected[] = {kSigInteger, kSigText, 0};
constexpr uint32_t kSelectedRank[] = {kSigInteger, kSigText, kSigInteger, 0};
constexpr uint32_t kSearch[] = {kSigInteger, kSigText, kSigText, 0};
constexpr uint32_t kSearchExact[] = {kSigInteger, kSigText, kSigText, kSigBoolean, 0};
constexpr uint32_t kSearchFrom[] = {kSigInteger, kSigText, kSigText, kSigBoolean, kSigInteger, 0};
constexpr uint32_t kDeleteAllImages[] = {kSigNone, kSigText, kSigBoolean, 0};
constexpr uint32_t kFill1[] = {kSigNone, kSigText, kSigText, 0};
constexpr uint32_t kFill2[] = {kSigNone, kSigText, kSigText, kSigText, 0};
constexpr uint32_t kFill3[] = {kSigNone, kSigText, kSigText, kSigText, kSigText, 0};
constexpr uint32_t kFill4[] = {kSigNone, kSigText, kSigText, kSigText, kSigText, kSigText, 0};

constexpr uint32_t kInsertValue[] = {kSigBoolean, kSigText, kSigText, kSigAnyValue, 0};
constexpr uint32_t kInsertValueAt[] = {kSigBoolean, kSigText, kSigText, kSigAnyValue, kSigInteger, 0};
constexpr uint32_t kModifyValue[] = {kSigNone, kSigText, kSigText, kSigAnyValue, 0};
constexpr uint32_t kModifyValueAt[] = {kSigNone, kSigText, kSigText, kSigAnyValue, kSigInteger, 0};
// The row and the further rows (none up to the most).
namespace vs = value_signatures;
constexpr auto kCounts = std::make_index_sequence<vs::kMostValues + 1>{};
constexpr auto kRowSignatures = vs::MakeAll<kSigNone, kSigText, kSigInteger, 0>(kCounts);
constexpr auto kSelectRows = vs::MakeSyntaxes<ListSelectRow, kRowSignatures>(kCounts);
constexpr auto kUnselect = vs::MakeSyntaxes<ListUnselectRow, kRowSignatures>(kCounts);
constexpr auto kSelect = [] {
  std::array<ControlsSyntaxRow, kSelectRows.size() + 1> rows{};
  rows[0] = kSelectRows[0];
  rows[1] = {ListSelectAll, kField};
  for (size_t i = 1; i < kSelectRows.size(); ++i) rows[i + 1] = kSelectRows[i];
  return rows;
}();

constexpr uint32_t kAddValue[] = {kSigBoolean, kSigText, kSigText, kSigAnyValue, 0};
constexpr ControlsSyntaxRow kAdd[] = {{bListAddRow, kAddField}, {bListAddRow, kAddText}, {bListAddValueRow, kAddValue}};
constexpr ControlsSyntaxRow kInsert[] = {{bListInsertRow, kAddText}, {bListInsertRow, kInsertRow},
                                         {bListInsertValueRow, kInsertValue}, {bListInsertValueRow, kInsertValueAt}};
constexpr ControlsSyntaxRow kSelectedRow[] = {{nListSelectedRow, kSelected}, {nListSelectedRow, kSelectedRank}};
constexpr ControlsSyntaxRow kDelete[] = {{bListDeleteRow, kField}, {bListDeleteRow, kFieldAndRow}};
constexpr ControlsSyntaxRow kModify[] = {{ListModifyRow, kFieldAndText}, {ListModifyRow, kFieldTextAndRow},
                                         {ListModifyValueRow, kModifyValue}, {ListModifyValueRow, kModifyValueAt}};
constexpr ControlsSyntaxRow kDeleteAll[] = {{ListDeleteAll, kField}, {ListDeleteAll, kDeleteAllImages}};
constexpr ControlsSyntaxRow kSearchRows[] = {{nListSearch, kSearch}, {nListSearch, kSearchExact},
                                             {nListSearch, kSearchFrom}};
constexpr ControlsSyntaxRow kFill[] = {{ListFillFromDataFile, kFill1}, {ListFillFromDataFile, kFill2},
                                       {ListFillFromDataFile, kFill3}, {ListFillFromDataFile, kFill4}};

constexpr ControlsFunctionRow kRows[] = {
    {8, u"ListeAjoute", u"ListAdd", kAdd},
    {132, u"ListeInsere", u"ListInsert", kInsert},
    {9, u"ListeSelection", u"ListSelection", kSelectedRow},
    {16, u"ListeSelectionne", u"ListSelectRow", kSelect},
    {17, u"ListeDeselectionne", u"ListUnselectRow", kUnselect},
    {10, u"ListeSupprime", u"ListDelete", kDelete},
    {14, u"ListeModifie", u"ListModify", kModify},
    {15, u"ListeSupprimeTout", u"ListDeleteAll", kDeleteAll},
    {93, u"ListeCherche", u"ListSearch", kSearchRows},
    {197, u"ListeRemplitFichier", u"ListFillFromFile", kFill},
};

}  // namespace

std::span<const ControlsFunctionRow> ListFieldFunctionRows() noexcept { return kRows; }
