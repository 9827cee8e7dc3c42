#pragma once
// The constant and variable tables of the component (InfoComposante 23 to
// 26) and the component information list they lie in: six pointers to an
// empty text, the pointers to the type records, the default read time-out
// of the sockets (1000 ms), then directly the constant records.
#include <cstdint>

#include "vm/types/dictionary/ElementRecords.h"

namespace com {

inline constexpr uint32_t kConstantCount = 552;
inline constexpr uint32_t kFirstConstantSerial = 428;
inline constexpr uint32_t kFirstVariableSerial = 980;
inline constexpr uint32_t kDefaultReadTimeOut = 1000;
inline constexpr uint32_t kInformationEntries = 6 + 13 + 1;

const SElementRecord* ConstantTable() noexcept;
const SElementRecord* VariableTable() noexcept;
// Entry i of the component information list (0 beyond it).
uintptr_t nInformationEntry(uint32_t i) noexcept;
const uintptr_t* InformationList() noexcept;

}  // namespace com
