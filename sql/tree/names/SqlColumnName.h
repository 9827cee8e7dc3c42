#pragma once
// A column reference as written: its qualifier (T of T.col, empty when
// none), its name, its array subscript (-1 when none) and where each was
// written. Owned by one holder at a time.
#include <cstdint>
#include <string>

#include "sql/parser/SqlPendingObject.h"
#include "sql/parser/SqlValue.h"

namespace sql {

class CSqlColumnName : public CSqlPendingObject {
 public:
  CSqlColumnName(std::u16string qualifier, std::u16string name, int32_t subscript,
                 const SqlLocation& qualifierLocation, const SqlLocation& nameLocation);

  const std::u16string& Qualifier() const noexcept { return m_qualifier; }
  const std::u16string& Name() const noexcept { return m_name; }
  int32_t nSubscript() const noexcept { return m_subscript; }
  bool bQualified() const noexcept { return !m_qualifier.empty(); }
  const SqlLocation& QualifierLocation() const noexcept { return m_qualifierLocation; }
  const SqlLocation& NameLocation() const noexcept { return m_nameLocation; }

  // Appends "qualifier.name[subscript]".
  void WriteSql(std::u16string& out) const;

 private:
  SqlLocation m_qualifierLocation;
  SqlLocation m_nameLocation;
  std::u16string m_qualifier;
  std::u16string m_name;
  int32_t m_subscript;
};

}  // namespace sql
