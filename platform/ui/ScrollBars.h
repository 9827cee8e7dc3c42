#pragma once
// Scroll bars in a window's frame (WS_VSCROLL, WS_HSCROLL) and scroll-bar
// controls (SB_CTL: the calls become SBM_ messages to the control).
//
//   SetScrollInfo / GetScrollInfo      SetScrollInfo, ScrollInfoOf
//   SetScrollPos / GetScrollPos        SetScrollPosition, ScrollPosition
//   SetScrollRange                     SetScrollRange
//
// A press on a frame bar (WM_NCLBUTTONDOWN with HTVSCROLL or HTHSCROLL in
// the default procedure) tracks the stylus until it is lifted: arrows send
// SB_LINEUP/SB_LINEDOWN, the track SB_PAGEUP/SB_PAGEDOWN, the thumb
// SB_THUMBTRACK while it moves and SB_THUMBPOSITION at the end, then
// SB_ENDSCROLL.
#include <cstdint>

#include "platform/Export.h"
#include "platform/ui/Types.h"

namespace platform::ui {

inline constexpr int32_t SB_HORZ = 0;
inline constexpr int32_t SB_VERT = 1;
inline constexpr int32_t SB_CTL = 2;
inline constexpr int32_t SB_BOTH = 3;

inline constexpr uint32_t SB_LINEUP = 0;
inline constexpr uint32_t SB_LINEDOWN = 1;
inline constexpr uint32_t SB_PAGEUP = 2;
inline constexpr uint32_t SB_PAGEDOWN = 3;
inline constexpr uint32_t SB_THUMBPOSITION = 4;
inline constexpr uint32_t SB_THUMBTRACK = 5;
inline constexpr uint32_t SB_TOP = 6;
inline constexpr uint32_t SB_BOTTOM = 7;
inline constexpr uint32_t SB_ENDSCROLL = 8;

inline constexpr uint32_t SIF_RANGE = 0x0001;
inline constexpr uint32_t SIF_PAGE = 0x0002;
inline constexpr uint32_t SIF_POS = 0x0004;
inline constexpr uint32_t SIF_DISABLENOSCROLL = 0x0008;
inline constexpr uint32_t SIF_TRACKPOS = 0x0010;
inline constexpr uint32_t SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// The window style bit of a vertical scroll-bar control.
inline constexpr uint32_t SBS_VERT = 0x0001;

inline constexpr uint32_t SBM_SETPOS = 0x00E0;
inline constexpr uint32_t SBM_GETPOS = 0x00E1;
inline constexpr uint32_t SBM_SETRANGE = 0x00E2;
inline constexpr uint32_t SBM_GETRANGE = 0x00E3;
inline constexpr uint32_t SBM_SETSCROLLINFO = 0x00E9;
inline constexpr uint32_t SBM_GETSCROLLINFO = 0x00EA;

// SCROLLINFO.
struct ScrollInfo {
  uint32_t size;  // 28
  uint32_t mask;
  int32_t minimum;
  int32_t maximum;
  uint32_t page;
  int32_t position;
  int32_t trackPosition;
};
static_assert(sizeof(ScrollInfo) == 28);

// Answers the new position (0 on error).
KP_PLATFORM_API int32_t SetScrollInfo(Hwnd window, int32_t bar, const ScrollInfo* info, bool redraw) noexcept;
KP_PLATFORM_API bool ScrollInfoOf(Hwnd window, int32_t bar, ScrollInfo* info) noexcept;
KP_PLATFORM_API int32_t SetScrollPosition(Hwnd window, int32_t bar, int32_t position, bool redraw) noexcept;
KP_PLATFORM_API int32_t ScrollPosition(Hwnd window, int32_t bar) noexcept;
KP_PLATFORM_API bool SetScrollRange(Hwnd window, int32_t bar, int32_t minimum, int32_t maximum, bool redraw) noexcept;

}  // namespace platform::ui
