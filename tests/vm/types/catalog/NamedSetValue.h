#pragma once
// A value of an enumeration or combination set known by its name only,
// for tests that build value sets.
#include <string>
#include <string_view>
#include <utility>

#include "vm/types/catalog/ValueSets.h"

class CNamedSetValue final : public IValueSetValue {
 public:
  explicit CNamedSetValue(std::u16string name) : m_name(std::move(name)) {}
  int32_t nSort(IValueSetSorter& sorter) noexcept override {
    sorter.Add(this, true);
    return 1;
  }
  std::u16string_view Name() const noexcept override { return m_name; }

 private:
  std::u16string m_name;
};
