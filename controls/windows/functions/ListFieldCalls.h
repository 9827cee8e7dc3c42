#pragma once
// The steps the language functions on list and table fields share: the
// field the call's first argument names, the refusal of a list that
// browses a data file, and the turn of a language row number (1-based,
// -1 the current row) into a row index that exists.
#include <cstdint>

class CComboBox;
class CComponentBase;
class CField;
class CFunctionCall;
class CListBox;
class CTable;

// A field of the current window, or the field a table column of that name
// holds (a combo column's combo); null for neither.
CField* pFieldOrColumnCell(const char16_t* name) noexcept;
// The rows of a list-type field: the list or table itself, a combo's list
// part; null for any other field.
CListBox* pListContentOf(CField* field) noexcept;
// The list base of a list-type field: the list or table itself, a combo's
// list part; 10005 with the field's name for any other field.
CListBox* pListBaseOf(const CFunctionCall& call, CField* field, const char16_t* name) noexcept;
// The control type of the field a list base stands for (a combo's for its
// list part).
uint32_t nListFieldKind(CListBox& list) noexcept;
// The combo whose list part the list base is; null for any other list.
CComboBox* pComboOf(CListBox& list) noexcept;
// While it lives, the rows of the list may change their order: the
// selected row of the combo whose list part the list is follows its row.
class CComboRowKeeper {
 public:
  explicit CComboRowKeeper(CListBox& list) noexcept;
  ~CComboRowKeeper();
  CComboRowKeeper(const CComboRowKeeper&) = delete;
  CComboRowKeeper& operator=(const CComboRowKeeper&) = delete;

 private:
  CListBox& list_;
  CComboBox* combo_;
};
// Whether the kind is a list box's: the plain one or the image list.
bool bIsListBoxKind(uint32_t kind) noexcept;
// Whether the list browses a data file (fill mode 1).
bool bIsBrowsingList(CListBox& list) noexcept;
// The list of the call's argument `index` that keeps a value beside each
// row (a combo's list part, an image list); 10126 with the name when it
// is none.
CListBox* pResolveValueListField(const CFunctionCall& call, uint32_t index = 0) noexcept;

// The list or table field named by argument `index` (a table column's
// name stands for the field the column holds): 10005 with the name when
// it is none.
CListBox* pResolveListField(const CFunctionCall& call, uint32_t index = 0) noexcept;
// The table field named by argument `index`, a table combo standing for
// its drop-down table: 10010 with the name when none. The own form takes
// no combo's table.
CTable* pResolveTableField(const CFunctionCall& call, uint32_t index = 0) noexcept;
CTable* pResolveOwnTableField(const CFunctionCall& call, uint32_t index = 0) noexcept;
// True (and 10043 with the field's name and kind) for a browsing list.
bool bRefuseBrowsingList(const CFunctionCall& call, CListBox& list) noexcept;
// The row index of a language row number: -1 takes the current row and
// fails without an error when there is none; a row that does not exist
// raises the list's row check error (10060 for an empty list, else 10015).
bool bResolveRowIndex(const CFunctionCall& call, CListBox& list, int32_t row, int32_t* index) noexcept;
// The 1-based row of the rank-th (1-based) selected row; -1 when none.
int32_t nSelectedRowNumber(CListBox& list, int32_t rank) noexcept;
// Selects a row by the language's rule: a single selection makes it
// current; a multiple one adds it to the selected rows, or selects it
// alone and shows it when none is selected.
void SelectListRow(CListBox& list, int32_t index) noexcept;
// The rows the call gives after its row argument (any-value arguments
// from the third on, each an integer: 10054 with its number) are added to
// the selection (direction 1) or taken out of it (-1); a row that does not
// exist ends the run with its error.
void ListSelectMoreRows(const CFunctionCall& call, CListBox& list, int32_t direction) noexcept;
// Selects the row of the call's second argument by the language's rule,
// then, in a multiple selection, the further rows given. A row that does
// not exist leaves its error at level 2.
void SelectRowAndMore(const CFunctionCall& call, CListBox& list) noexcept;
// The handlers that select (further rows added) or unselect (further rows
// taken out) rows of a list.
void ListSelectRow(void* record, CComponentBase* library, void** arguments);
void ListUnselectRow(void* record, CComponentBase* library, void** arguments);
// The handler of the 1-based row of the n-th selected row of a list, -1
// when none (two elements' forms).
void nListSelectedRow(void* record, CComponentBase* library, void** arguments);
// The handler that selects every row of a list allowing multiple
// selection (two elements' forms).
void ListSelectAll(void* record, CComponentBase* library, void** arguments);
