#pragma once
// The steps the language functions on list and table fields share: the
// field the call's first argument names, the refusal of a list that
// browses a data file, and the turn of a language row number (1-based,
// -1 the current row) into a row index that exists.
#include <cstdint>

class CComponentBase;
class CFunctionCall;
class CListBox;
class CTable;

// The list or table field named by argument `index`: 10005 with the name
// when it is none.
CListBox* pResolveListField(const CFunctionCall& call, uint32_t index = 0) noexcept;
// The table field named by argument `index`: 10010 with the name when none.
CTable* pResolveTableField(const CFunctionCall& call, uint32_t index = 0) noexcept;
// True (and 10043 with the field's name and kind) for a browsing list.
bool bRefuseBrowsingList(const CFunctionCall& call, CListBox& list) noexcept;
// The row index of a language row number: -1 takes the current row and
// fails without an error when there is none; a row that does not exist
// raises 10060 (empty list) or 10015 (row, name, row count).
bool bResolveRowIndex(const CFunctionCall& call, CListBox& list, int32_t row, int32_t* index) noexcept;
// The 1-based row of the rank-th (1-based) selected row; -1 when none.
int32_t nSelectedRowNumber(CListBox& list, int32_t rank) noexcept;
// Selects a row by the language's rule: a single selection makes it
// current; a multiple one adds it to the selected rows, or selects it
// alone and shows it when none is selected.
void SelectListRow(CListBox& list, int32_t index) noexcept;
// The handler of the 1-based row of the n-th selected row of a list, -1
// when none (two elements' forms).
void nListSelectedRow(void* record, CComponentBase* library, void** arguments);
// The handler that selects every row of a list allowing multiple
// selection (two elements' forms).
void ListSelectAll(void* record, CComponentBase* library, void** arguments);
