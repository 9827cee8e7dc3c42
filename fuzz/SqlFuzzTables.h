#pragma once
// The two table descriptions the SQL fuzz programs check names against.
#include <string>
#include <vector>

#include "sql/tree/names/SqlColumnName.h"
#include "sql/tree/names/SqlDescNameResolver.h"

namespace sqlfuzz {

class FuzzTables : public sql::ISqlTableDescriptions {
 public:
  FuzzTables() {
    m_tables.push_back({u"T1", {{u"A", {4, 11, 10, 0, 0, 1}}, {u"B", {39, 30, 0, 0, 0, 3}}}});
    m_tables.push_back({u"T2", {{u"A", {4, 11, 10, 0, 0, 1}}, {u"C", {6, 8, 0, 0, 0, 1}}}});
  }
  const sql::SqlTableDescription* pFindTable(const std::u16string& name) override {
    for (const sql::SqlTableDescription& table : m_tables)
      if (sql::bSameSqlName(table.Name, name)) return &table;
    return nullptr;
  }

 private:
  std::vector<sql::SqlTableDescription> m_tables;
};

}  // namespace sqlfuzz
