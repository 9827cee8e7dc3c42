#include "sql/tree/names/SqlColumnName.h"

#include <string>

#include "common/text/TextCompare.h"

namespace sql {

CSqlColumnName::CSqlColumnName(std::u16string qualifier, std::u16string name, int32_t subscript,
                               const SqlLocation& qualifierLocation, const SqlLocation& nameLocation)
    : m_qualifierLocation(qualifierLocation),
      m_nameLocation(nameLocation),
      m_qualifier(std::move(qualifier)),
      m_name(std::move(name)),
      m_sourceName(m_qualifier),
      m_subscript(subscript) {}

void CSqlColumnName::WriteSql(std::u16string& out) const {
  if (bQualified()) out += m_qualifier + u".";
  out += m_name;
  if (m_subscript < 0) return;
  for (char c : "[" + std::to_string(m_subscript) + "]") out += static_cast<char16_t>(c);
}

bool bSameSqlName(const std::u16string& a, const std::u16string& b) noexcept {
  constexpr uint32_t kIgnoreCaseAndAccents = 3;
  return nCompareText(a.c_str(), b.c_str(), kIgnoreCaseAndAccents) == 0;
}

}  // namespace sql
