#pragma once
// The language names of the control library's properties, in the three name
// columns of the names block (French, English, Chinese).
#include <cstdint>
#include <string_view>

enum NameColumn : uint32_t {
  kNameFrench = 0,
  kNameEnglish = 1,
  kNameChinese = 2,
  kNameColumnCount = 3,
};

// The name of a property id in a column; empty for an id without a name.
std::u16string_view PropertyNameIn(uint32_t id, NameColumn column) noexcept;
