/*
 * Finds a run's value for a parameter, by rank in the list or by name, and answers null when there
 * is none.
 */
#include "sql/tree/predicates/SqlParameterSet.h"

#include "common/text/TextService.h"

namespace sql {

const CTypedValue* CSqlParameterSet::pAt(int32_t position) const noexcept {
  if (position <= 0 || static_cast<size_t>(position) > m_list.size()) return nullptr;
  return &m_list[static_cast<size_t>(position) - 1];
}

// Searches in the order of adding, so of two matching names the first wins.
const CTypedValue* CSqlParameterSet::pFind(const std::u16string& name) const {
  for (const auto& [given, value] : m_named)
    if (pTextService()->nCompareWideDefault(kTextUpperCase | kTextIgnoreAccents, given.c_str(), -1, name.c_str(), -1) ==
        0)
      return &value;
  return nullptr;
}

}  // namespace sql
