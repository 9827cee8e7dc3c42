#pragma once
// The two table descriptions the SQL fuzz programs check names against,
// and the views over them: V1 over T1, V2 over itself, V3 of a text the
// program gives.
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
  const std::u16string* pFindViewText(const std::u16string& name) override {
    if (sql::bSameSqlName(name, u"V1")) return &m_overT1;
    if (sql::bSameSqlName(name, u"V2")) return &m_overItself;
    return sql::bSameSqlName(name, u"V3") ? &m_given : nullptr;
  }
  void SetViewText(const std::u16string& text) { m_given = text; }

 private:
  std::vector<sql::SqlTableDescription> m_tables;
  std::u16string m_overT1 = u"SELECT A, B FROM T1 WHERE A > 1";
  std::u16string m_overItself = u"SELECT A FROM V2";
  std::u16string m_given;
};

}  // namespace sqlfuzz
