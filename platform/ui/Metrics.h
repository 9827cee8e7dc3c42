#pragma once
// System metrics and parameters of the device profile, scaled to its
// resolution (96 or 192 dpi).
//
//   GetSystemMetrics        SystemMetric
//   SystemParametersInfoW   SystemParameters
#include <cstdint>

#include "platform/Export.h"

namespace platform::ui {

inline constexpr int32_t SM_CXSCREEN = 0;
inline constexpr int32_t SM_CYSCREEN = 1;
inline constexpr int32_t SM_CXVSCROLL = 2;
inline constexpr int32_t SM_CYHSCROLL = 3;
inline constexpr int32_t SM_CYCAPTION = 4;
inline constexpr int32_t SM_CXBORDER = 5;
inline constexpr int32_t SM_CYBORDER = 6;
inline constexpr int32_t SM_CXDLGFRAME = 7;
inline constexpr int32_t SM_CYDLGFRAME = 8;
inline constexpr int32_t SM_CXICON = 11;
inline constexpr int32_t SM_CYICON = 12;
inline constexpr int32_t SM_CXCURSOR = 13;
inline constexpr int32_t SM_CYCURSOR = 14;
inline constexpr int32_t SM_CYMENU = 15;
inline constexpr int32_t SM_CXFULLSCREEN = 16;
inline constexpr int32_t SM_CYFULLSCREEN = 17;
inline constexpr int32_t SM_CYVSCROLL = 20;
inline constexpr int32_t SM_CXHSCROLL = 21;
inline constexpr int32_t SM_CXDOUBLECLK = 36;
inline constexpr int32_t SM_CYDOUBLECLK = 37;
inline constexpr int32_t SM_CXEDGE = 45;
inline constexpr int32_t SM_CYEDGE = 46;
inline constexpr int32_t SM_CXSMICON = 49;
inline constexpr int32_t SM_CYSMICON = 50;

// SystemParametersInfoW actions.
inline constexpr uint32_t SPI_GETWORKAREA = 48;
inline constexpr uint32_t SPI_GETPLATFORMTYPE = 257;
inline constexpr uint32_t SPI_GETOEMINFO = 258;

// Double taps: at most this long apart (ms) and this far (SM_CXDOUBLECLK).
inline constexpr uint32_t kDoubleTapMs = 500;

KP_PLATFORM_API int32_t SystemMetric(int32_t index) noexcept;
// SPI_GETPLATFORMTYPE writes "PocketPC" or "SmartPhone" (at most `size`
// characters with the terminator); SPI_GETWORKAREA a Rect (the screen less
// the task bar); SPI_GETOEMINFO the device name.
KP_PLATFORM_API bool SystemParameters(uint32_t action, uint32_t size, void* value, uint32_t flags) noexcept;

// The height of the task bar along the top of the screen (0 without one).
KP_PLATFORM_API int32_t TaskBarHeight() noexcept;

}  // namespace platform::ui

namespace platform::ui {
// GetSysColorBrush: a solid brush of a system colour, owned by the layer.
KP_PLATFORM_API uint32_t SystemColourBrush(int32_t index) noexcept;
}  // namespace platform::ui
