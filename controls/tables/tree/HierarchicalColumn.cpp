/*
 * Forwards properties 145 to 147 from a column to its table, so that every column of one table
 * reads and writes the same settings. Each generated accessor looks up the table, calls the
 * accessor of the same number there and passes the result through pAnswer.
 */
#include "controls/tables/tree/HierarchicalColumn.h"

#include <new>

#include "controls/tables/table/Table.h"

CHierarchicalColumn* CHierarchicalColumn::pMake(CTable* table, const std::u16string& name, uint32_t cellKind) noexcept {
  return new (std::nothrow) CHierarchicalColumn(table, name, cellKind);
}

ILanguageObject* CHierarchicalColumn::pTableObject() noexcept {
  return pTable();
}

// The table's answer, the column standing for the table.
ILanguageObject* CHierarchicalColumn::pAnswer(ILanguageObject* answer) noexcept {
  // A table answering with itself would hand the caller the table in place of the column it
  // addressed; any other answer passes unchanged.
  return answer == pTableObject() ? this : answer;
}

// The table is looked up on each call, since a column can be without one.
#define KP_TABLE_PROPERTY(id)                                                                   \
  ILanguageObject* CHierarchicalColumn::SetProperty##id(CTypedValue* value) noexcept {          \
    ILanguageObject* table = pTableObject();                                                    \
    return table ? pAnswer(table->SetProperty##id(value)) : nPropertyNotAvailable(nullptr);     \
  }                                                                                             \
  ILanguageObject* CHierarchicalColumn::GetProperty##id(CTypedValue* out) noexcept {            \
    ILanguageObject* table = pTableObject();                                                    \
    return table ? pAnswer(table->GetProperty##id(out)) : nPropertyNotAvailable(nullptr);       \
  }

KP_TABLE_PROPERTY(145)
KP_TABLE_PROPERTY(146)
KP_TABLE_PROPERTY(147)
#undef KP_TABLE_PROPERTY
