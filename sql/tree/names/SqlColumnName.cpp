#include "sql/tree/names/SqlColumnName.h"

#include <string>

namespace sql {

CSqlColumnName::CSqlColumnName(std::u16string qualifier, std::u16string name, int32_t subscript,
                               const SqlLocation& qualifierLocation, const SqlLocation& nameLocation)
    : m_qualifierLocation(qualifierLocation),
      m_nameLocation(nameLocation),
      m_qualifier(std::move(qualifier)),
      m_name(std::move(name)),
      m_subscript(subscript) {}

void CSqlColumnName::WriteSql(std::u16string& out) const {
  if (bQualified()) out += m_qualifier + u".";
  out += m_name;
  if (m_subscript < 0) return;
  for (char c : "[" + std::to_string(m_subscript) + "]") out += static_cast<char16_t>(c);
}

}  // namespace sql
