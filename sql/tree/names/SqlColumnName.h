#pragma once
// A column reference as written: its qualifier (T of T.col, empty when
// none), its name, its array subscript (-1 when none) and where each was
// written; the name of the FROM source it is bound to (the qualifier until
// resolution changes it), the outer-join marker "(+)" and whether the name
// stands for an alias of the select list. Owned by one holder at a time.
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
  const std::u16string& SourceName() const noexcept { return m_sourceName; }
  void SetSourceName(std::u16string sourceName) { m_sourceName = std::move(sourceName); }
  bool bOuterMark() const noexcept { return m_bOuterMark; }
  void SetOuterMark(bool bMarked) noexcept { m_bOuterMark = bMarked; }
  bool bAliasBound() const noexcept { return m_bAliasBound; }
  void SetAliasBound(bool bBound) noexcept { m_bAliasBound = bBound; }
  const SqlLocation& QualifierLocation() const noexcept { return m_qualifierLocation; }
  const SqlLocation& NameLocation() const noexcept { return m_nameLocation; }

  // Appends "qualifier.name[subscript]".
  void WriteSql(std::u16string& out) const;

 private:
  SqlLocation m_qualifierLocation;
  SqlLocation m_nameLocation;
  std::u16string m_qualifier;
  std::u16string m_name;
  std::u16string m_sourceName;
  int32_t m_subscript;
  bool m_bOuterMark = false;
  bool m_bAliasBound = false;
};

// SQL names are one name when they differ only in case and accents.
bool bSameSqlName(const std::u16string& a, const std::u16string& b) noexcept;

}  // namespace sql
