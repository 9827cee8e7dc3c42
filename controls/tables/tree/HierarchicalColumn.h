#pragma once
// CHierarchicalColumn: a column of a hierarchical table. The images new
// nodes take (145 collapsed or leaf, 146 expanded) and whether they start
// collapsed (147) are its table's, asked of any of its columns.
#include <cstdint>
#include <string>

#include "controls/standard/tablecolumn/TableColumn.h"

class CHierarchicalColumn final : public CTableColumn {
 public:
  static constexpr uint32_t kControlType = 68;
  // A column of the table, with one reference for the caller; null
  // without memory.
  static CHierarchicalColumn* pMake(CTable* table, const std::u16string& name, uint32_t cellKind) noexcept;
  uint32_t nGetControlType() noexcept override { return kControlType; }

  ILanguageObject* SetProperty145(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty145(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty146(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty146(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty147(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty147(CTypedValue* out) noexcept override;

 private:
  CHierarchicalColumn(CTable* table, const std::u16string& name, uint32_t cellKind) noexcept
      : CTableColumn(table, name, cellKind) {}
  // The column's table, null without one; a property of the table is
  // not available on a column without a table.
  ILanguageObject* pTableObject() noexcept;
  ILanguageObject* pAnswer(ILanguageObject* answer) noexcept;
};
