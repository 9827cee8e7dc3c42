#pragma once
// The steps the language functions on tables share: the kinds that are
// tables, the errors that name a field, the table of a column named by
// text, the columns' values of a call and the column specifications of the
// sorts ("+" or "-" before a column's name).
#include <cstdint>
#include <string>

#include "controls/tables/table/Table.h"

class CField;
class CFunctionCall;

// A name without one leading "+" or "-".
std::u16string WithoutDirection(const std::u16string& name);
// The table, tree table, repeater and hierarchical table kinds.
bool bIsTableKind(CField* field) noexcept;
// Raises the error with the field's name and its kind text.
void RaiseFieldError(const CFunctionCall& call, CField& field, uint32_t error) noexcept;
// The table of the column named by text in the current window ("window.
// column" looks in that window) and the column's number; null when no
// table has such a column, and for pTableOfColumn error 10035 with the
// name and "?".
CTable* pFindTableOfColumn(const std::u16string& name, int32_t* column) noexcept;
CTable* pTableOfColumn(const CFunctionCall& call, const std::u16string& name, int32_t* column) noexcept;
// The same after one leading "+" or "-".
CTable* pTableOfColumnName(const CFunctionCall& call, const std::u16string& name, int32_t* column) noexcept;
// Whether the name (after one leading "+" or "-") is a table's.
bool bNamesTable(const std::u16string& name) noexcept;
// One value per column from the call's arguments `first` on: a value not
// given (or of no type) takes the column's default. The call's error is
// cleared first; false when the values could not be made.
bool bReadColumnArguments(const CFunctionCall& call, CTable& table, uint32_t first, CTable::RowValues* values) noexcept;
// A column specification: the column (by its name, alone or after its
// table's, "TABLE.COLUMN") and its direction; false when it names none of
// the table's columns.
bool bParseColumnSpec(CTable& table, const std::u16string& text, int32_t* column, bool* ascending) noexcept;
// The search flags of a column search's kind: 0 a prefix, 2 the place
// the value belongs at, 3 a halving to the row, others the whole text.
uint32_t nColumnSearchFlags(int32_t kind) noexcept;
