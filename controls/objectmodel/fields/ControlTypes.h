#pragma once

#include <cstdint>

// The type codes of the kinds that other kinds ask about: the tables and
// the other holders of rows, the combos, the window's host.
namespace control_types {

inline constexpr uint32_t kTable = 9;
inline constexpr uint32_t kCombo = 14;
inline constexpr uint32_t kHost = 17;
inline constexpr uint32_t kTreeView = 19;
inline constexpr uint32_t kRepeater = 30;
inline constexpr uint32_t kHierarchicalTable = 35;
inline constexpr uint32_t kTableCombo = 70;

}  // namespace control_types
