#pragma once

#include <cstdint>

// The type codes of the kinds that other kinds ask about: the window, the
// static text, the tables and the other holders of rows, the combos, the
// window's host, the internal windows.
namespace control_types {

inline constexpr uint32_t kWindow = 1;
inline constexpr uint32_t kStaticText = 3;
inline constexpr uint32_t kTable = 9;
inline constexpr uint32_t kCombo = 14;
inline constexpr uint32_t kHost = 17;
inline constexpr uint32_t kTreeView = 19;
inline constexpr uint32_t kImageList = 27;  // a list box laying its rows out in a grid
inline constexpr uint32_t kRepeater = 30;
inline constexpr uint32_t kInternalWindow = 31;  // shows another window's content
inline constexpr uint32_t kInlineWindow = 32;    // holds its content itself
inline constexpr uint32_t kHierarchicalTable = 35;
inline constexpr uint32_t kTableCombo = 70;

}  // namespace control_types
