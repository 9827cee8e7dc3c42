// The language functions that add, insert, modify, delete, select, search
// and fill the rows of list fields (and of tables, where they accept them).
#include <algorithm>
#include <string>

#include "common/errors/CXError.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/ListFieldCalls.h"

namespace {

// A text of several lines adds a row per line (CR LF taken as LF).
bool bListAddLines(CListBox& list, std::u16string text) noexcept {
  for (size_t at = text.find(u"\r\n"); at != std::u16string::npos; at = text.find(u"\r\n", at)) text.erase(at, 1);
  for (size_t start = 0;;) {
    const size_t end = text.find(u'\n', start);
    if (list.nAddRowText(text.substr(start, end == std::u16string::npos ? end : end - start)) < 0) return false;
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
  const std::u16string text = call.pszText(1);
  if (call.nCount() < 3 && list->nGetCurrentRow() < 0) return call.ReturnBoolean(list->nAddRowText(text) >= 0);
  const int32_t index = call.nCount() < 3 ? list->nGetCurrentRow() : std::max(call.nInteger(2) - 1, 0);
  call.ReturnBoolean(list->nInsertRowText(text, index) >= 0);
}

void ListSelectRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CListBox* list = pResolveListField(call);
  int32_t index = -1;
  if (list && bResolveRowIndex(call, *list, call.nInteger(1, -1), &index)) SelectListRow(*list, index);
}

}  // namespace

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
// several are selected.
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
  list->bDeleteRow(index);
}

void ListModifyRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CListBox* list = pResolveListField(call);
  int32_t index = -1;
  if (!list || !bResolveRowIndex(call, *list, call.nInteger(2, -1), &index)) return;
  if (dynamic_cast<CTable*>(list)) return RaiseControlsError(call.pError(), kErrTableRowText, list->pszGetName());
  if (auto* combo = dynamic_cast<CComboBox*>(list->owningCombo)) return combo->ModifyRow(index, call.pszText(1));
  list->ModifyRowText(index, call.pszText(1));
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
// list's search option off) passed on as it stands. Tables give -1.
void nListSearch(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CListBox* list = pResolveListField(call);
  if (!list || dynamic_cast<CTable*>(list)) return call.ReturnInteger(-1);
  const bool exact = call.nCount() < 3 || call.bBoolean(2);
  const uint32_t mode = (list->searchOption ? 2u : 6u) | (exact ? 1u : 0u);
  const int32_t row = list->nFindText(call.pszText(1), mode, std::max(call.nInteger(3, 1) - 1, 0));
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

constexpr ControlsSyntaxRow kAdd[] = {{bListAddRow, kAddField}, {bListAddRow, kAddText}};
constexpr ControlsSyntaxRow kInsert[] = {{bListInsertRow, kAddText}, {bListInsertRow, kInsertRow}};
constexpr ControlsSyntaxRow kSelectedRow[] = {{nListSelectedRow, kSelected}, {nListSelectedRow, kSelectedRank}};
constexpr ControlsSyntaxRow kSelect[] = {{ListSelectRow, kFieldAndRow}, {ListSelectAll, kField}};
constexpr ControlsSyntaxRow kDelete[] = {{bListDeleteRow, kField}, {bListDeleteRow, kFieldAndRow}};
constexpr ControlsSyntaxRow kModify[] = {{ListModifyRow, kFieldAndText}, {ListModifyRow, kFieldTextAndRow}};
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
    {10, u"ListeSupprime", u"ListDelete", kDelete},
    {14, u"ListeModifie", u"ListModify", kModify},
    {15, u"ListeSupprimeTout", u"ListDeleteAll", kDeleteAll},
    {93, u"ListeCherche", u"ListSearch", kSearchRows},
    {197, u"ListeRemplitFichier", u"ListFillFromFile", kFill},
};

}  // namespace

std::span<const ControlsFunctionRow> ListFieldFunctionRows() noexcept { return kRows; }
