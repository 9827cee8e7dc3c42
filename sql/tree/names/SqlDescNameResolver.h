#pragma once
// The name resolver of a statement that is only verified and written back:
// tables and their columns come from descriptions the caller provides, and
// the FROM sub-queries of the command stand for tables of their own. The
// pseudo-table DUAL with its one column "dummy" is known whenever no real
// table of that name is.
#include <cstdint>
#include <string>
#include <vector>

#include "sql/tree/names/SqlNameResolver.h"

namespace sql {

class CSqlQueryCommand;

struct SqlTableColumn {
  std::u16string Name;
  SqlColumnDescription Description;
};

struct SqlTableDescription {
  std::u16string Name;
  std::vector<SqlTableColumn> Columns;
  // The column of that name (SQL name comparison), null when none.
  const SqlTableColumn* pFindColumn(const std::u16string& name) const noexcept;
};

// Answers by table name with the table's description, null when there is no such table.
class ISqlTableDescriptions {
 public:
  virtual const SqlTableDescription* pFindTable(const std::u16string& name) = 0;
  // The SELECT text of the view of that name, null when there is none.
  virtual const std::u16string* pFindViewText(const std::u16string& /*name*/) { return nullptr; }

 protected:
  ~ISqlTableDescriptions() = default;
};

class CSqlDescNameResolver : public ISqlNameResolver {
 public:
  CSqlDescNameResolver(CSqlStatus* status, ISqlTableDescriptions& tables) noexcept;
  ~CSqlDescNameResolver() override { ClearCurrentTable(); }

  int32_t CheckTable(const std::u16string& name, CSqlCommand* command, const SqlNamePosition& position) override;
  int32_t CheckQualifiedColumn(const std::u16string& name, const SqlTableSource& source, CSqlCommand* command,
                               const SqlNamePosition& qualifierPosition, const SqlNamePosition& namePosition,
                               bool bAliasBound) override;
  int32_t FindColumn(CSqlColumnName& column, CSqlCommand* command, int32_t mode) override;
  int32_t FindColumnInSources(CSqlColumnName& column, CSqlCommand* command, bool bJoinColumns) override;
  bool bOpenTable(const std::u16string& name, CSqlCommand* command) override;
  void ClearCurrentTable() override;
  int32_t nGetColumnCount() override;
  std::u16string GetColumnName(int32_t index) override;
  bool DescribeColumn(const std::u16string& qualifier, const std::u16string& name, CSqlCommand* command,
                      SqlColumnDescription& out) override;
  int32_t nGetArraySize(const std::u16string& table, const std::u16string& column, CSqlCommand* command) override;
  int32_t nGetViewText(const std::u16string& name, std::u16string& text) override;

 private:
  // The table has the column; DUAL has "dummy" unless a real table DUAL exists.
  bool bColumnExists(const std::u16string& table, const std::u16string& column);

  ISqlTableDescriptions& m_tables;
  std::u16string m_currentName;
  const SqlTableDescription* m_current = nullptr;
  CSqlQueryCommand* m_currentDerived = nullptr;  // one reference
  bool m_bDual = false;
};

// The FROM sub-query of command known by name, null when none.
CSqlQueryCommand* pFindDerivedTable(const std::u16string& name, CSqlCommand* command) noexcept;
// The FROM sub-query of command known by table has a select item called column.
bool bIsDerivedColumn(const std::u16string& table, const std::u16string& column, CSqlCommand* command) noexcept;

}  // namespace sql
