#pragma once
// The "STATIC" class: a text (or an empty shell the caller draws) on the
// background the parent gives through WM_CTLCOLORSTATIC; with SS_NOTIFY a
// tap sends STN_CLICKED.
#include <cstdint>

namespace platform::ui {

inline constexpr uint32_t SS_LEFT = 0x0000;
inline constexpr uint32_t SS_CENTER = 0x0001;
inline constexpr uint32_t SS_RIGHT = 0x0002;
inline constexpr uint32_t SS_LEFTNOWORDWRAP = 0x000C;
inline constexpr uint32_t SS_NOPREFIX = 0x0080;
inline constexpr uint32_t SS_NOTIFY = 0x0100;
inline constexpr uint32_t SS_CENTERIMAGE = 0x0200;
inline constexpr uint32_t SS_TYPEMASK = 0x001F;
inline constexpr uint32_t STN_CLICKED = 0;
inline constexpr uint32_t STN_DBLCLK = 1;

}  // namespace platform::ui
