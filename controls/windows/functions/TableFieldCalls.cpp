/*
 * Turns the names and arguments given to the table functions into tables, column indexes and
 * values. A column name, with an optional window before it, is looked up among the table-like
 * fields of one window, and a sort specification is split into a direction and a column. The
 * lookups catch exceptions and answer null or false instead; those that take the call also raise
 * an error there when no table has the column.
 */
#include "controls/windows/functions/TableFieldCalls.h"

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/tables/tree/HierarchicalTable.h"
#include "controls/windows/functions/ElementNames.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/window/Window.h"

namespace {

// The window a "window.column" name looks in, and the column's own name.
CWindow* pWindowOfName(std::u16string* name) {
  // The first point splits the name: "WIN.COL" looks in WIN and leaves "COL" in the caller's
  // string, so the caller passes a copy. Without a point the name is left as it is.
  const size_t point = name->find(u'.');
  if (point == std::u16string::npos) return pGetCurrentWindow();
  CWindow* window = pFindWindow(name->substr(0, point).c_str());
  name->erase(0, point + 1);
  return window;
}

}  // namespace

std::u16string WithoutDirection(const std::u16string& name) {
  return !name.empty() && (name[0] == u'+' || name[0] == u'-') ? name.substr(1) : name;
}

bool bIsTableKind(CField* field) noexcept {
  if (!field) return false;
  const uint32_t type = field->nGetControlType();
  return type == CTable::kControlType || type == control_types::kTreeView || type == control_types::kRepeater ||
         type == CHierarchicalTable::kControlType;
}

void RaiseFieldError(const CFunctionCall& call, CField& field, uint32_t error) noexcept {
  RaiseControlsError(call.pError(), error, field.pszGetName(), KindTextOf(field).c_str());
}

CTable* pFindTableOfColumn(const std::u16string& name, int32_t* column) noexcept {
  *column = -1;
  try {
    std::u16string own = name;
    CWindow* window = pWindowOfName(&own);
    // A window that is not found skips the loop. The first table in field order that has the
    // column wins, so a name present in two tables gives the earlier one.
    for (uint32_t i = 0; window && i < window->nCount(); ++i) {
      auto* table = dynamic_cast<CTable*>(window->pFieldAt(i));
      if (!table || !bIsTableKind(table)) continue;
      *column = table->nFindColumnIndex(own);
      if (*column >= 0) return table;
    }
  } catch (...) {
  }
  return nullptr;
}

CTable* pTableOfColumn(const CFunctionCall& call, const std::u16string& name, int32_t* column) noexcept {
  CTable* table = pFindTableOfColumn(name, column);
  if (!table) RaiseControlsError(call.pError(), kErrNotATableColumn, name.c_str(), u"?");
  return table;
}

CTable* pTableOfColumnName(const CFunctionCall& call, const std::u16string& name, int32_t* column) noexcept {
  try {
    return pTableOfColumn(call, WithoutDirection(name), column);
  } catch (...) {
    *column = -1;
    return nullptr;
  }
}

bool bNamesTable(const std::u16string& name) noexcept {
  try {
    return bIsTableKind(pFindFieldInCurrentWindow(WithoutDirection(name).c_str()));
  } catch (...) {
    return false;
  }
}

bool bReadColumnArguments(const CFunctionCall& call, CTable& table, uint32_t first, CTable::RowValues* values) noexcept {
  CXError* error = call.pError();
  if (error->bIsError()) error->Reset();
  try {
    // The slots follow the table's columns, not the arguments: with 4 columns and 2 values, slots
    // 2 and 3 get the default below, and arguments past the last column are not read.
    values->assign(size_t(std::max(table.nColumnCount(), 0)), CTypedValue());
    for (size_t i = 0; i < values->size(); ++i) {
      const CTypedValue* given = call.pValue(first + uint32_t(i));
      if (!given) break;
      // Skipping an empty argument, rather than stopping, keeps the later values on their own
      // columns.
      if (given->bIsEmpty()) continue;
      (*values)[i] = *given;
    }
  } catch (...) {
    return false;
  }
  // A column left without a value gets its default, an empty text.
  for (CTypedValue& value : *values)
    if (value.bIsEmpty()) value.SetString(u"");
  return true;
}

bool bParseColumnSpec(CTable& table, const std::u16string& text, int32_t* column, bool* ascending) noexcept {
  *ascending = text.empty() || text[0] != u'-';
  try {
    // A qualified name ("TABLE.COLUMN") names the column by its last part.
    const std::u16string name = WithoutDirection(text);
    // The last point counts here, while pWindowOfName splits at the first: "-T.COL" gives a
    // descending sort on "COL".
    const size_t point = name.rfind(u'.');
    *column = table.nFindColumnIndex(point == std::u16string::npos ? name : name.substr(point + 1));
  } catch (...) {
    *column = -1;
  }
  return *column >= 0;
}

uint32_t nColumnSearchFlags(int32_t kind) noexcept {
  // Kind 1, which nTableSearchColumn passes when none is given, and any unlisted kind take the
  // default flags.
  switch (kind) {
    case 0: return 0;
    case 2: return 0x4001;
    case 3: return 0x8001;
    default: return 0x2001;
  }
}
