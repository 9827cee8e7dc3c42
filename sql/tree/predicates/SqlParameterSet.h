#pragma once
// The values a run gives its statement's parameters: a list read by
// position, or values looked up by name (names compare without regard to
// case and accents).
#include <string>
#include <utility>
#include <vector>

#include "common/values/CTypedValue.h"

namespace sql {

class CSqlParameterSet {
 public:
  // Values by position: every parameter then reads the entry of its rank.
  void SetList(std::vector<CTypedValue> values) {
    m_list = std::move(values);
    m_bByPosition = true;
  }
  void AddNamed(std::u16string name, const CTypedValue& value) { m_named.emplace_back(std::move(name), value); }

  bool bByPosition() const noexcept { return m_bByPosition; }
  // The value of 1-based rank position, or null.
  const CTypedValue* pAt(int32_t position) const noexcept;
  // The value given under name, or null.
  const CTypedValue* pFind(const std::u16string& name) const;

 private:
  bool m_bByPosition = false;
  std::vector<CTypedValue> m_list;
  std::vector<std::pair<std::u16string, CTypedValue>> m_named;
};

}  // namespace sql
