#pragma once
// The device the layer stands in for: screen size and resolution, colour
// depth, system colours and the platform type. A setting (SetDeviceProfile)
// or the environment variable KP_DEVICE_PROFILE chooses it before the screen
// is made: "qvga" (240x320 at 96 dpi, the default) or "vga" (480x640 at 192),
// optionally followed by ",smartphone" for that platform type.
#include <cstdint>
#include <string>

#include "platform/Export.h"
#include "platform/gdi/Surface.h"

namespace platform::display {

inline constexpr int32_t kSystemColourCount = 31;

// System colour indexes (GetSysColor; the Parts also pass i | 0x40000000).
inline constexpr int32_t COLOR_SCROLLBAR = 0;
inline constexpr int32_t COLOR_BACKGROUND = 1;
inline constexpr int32_t COLOR_ACTIVECAPTION = 2;
inline constexpr int32_t COLOR_INACTIVECAPTION = 3;
inline constexpr int32_t COLOR_MENU = 4;
inline constexpr int32_t COLOR_WINDOW = 5;
inline constexpr int32_t COLOR_WINDOWFRAME = 6;
inline constexpr int32_t COLOR_MENUTEXT = 7;
inline constexpr int32_t COLOR_WINDOWTEXT = 8;
inline constexpr int32_t COLOR_CAPTIONTEXT = 9;
inline constexpr int32_t COLOR_ACTIVEBORDER = 10;
inline constexpr int32_t COLOR_INACTIVEBORDER = 11;
inline constexpr int32_t COLOR_APPWORKSPACE = 12;
inline constexpr int32_t COLOR_HIGHLIGHT = 13;
inline constexpr int32_t COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int32_t COLOR_BTNFACE = 15;
inline constexpr int32_t COLOR_BTNSHADOW = 16;
inline constexpr int32_t COLOR_GRAYTEXT = 17;
inline constexpr int32_t COLOR_BTNTEXT = 18;
inline constexpr int32_t COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int32_t COLOR_BTNHIGHLIGHT = 20;
inline constexpr int32_t COLOR_3DDKSHADOW = 21;
inline constexpr int32_t COLOR_3DLIGHT = 22;
inline constexpr int32_t COLOR_INFOTEXT = 23;
inline constexpr int32_t COLOR_INFOBK = 24;
inline constexpr int32_t COLOR_STATIC = 25;
inline constexpr int32_t COLOR_STATICTEXT = 26;
inline constexpr int32_t COLOR_GRADIENTACTIVECAPTION = 27;
inline constexpr int32_t COLOR_GRADIENTINACTIVECAPTION = 28;
// The flag that marks a colour index as a system colour.
inline constexpr uint32_t kSystemColourFlag = 0x40000000;

// A standard-shell device reports a platform type that is neither of the two others.
enum class PlatformType { kPocketPc, kSmartphone, kStandardShell };

struct DeviceProfile {
  int32_t width = 240;
  int32_t height = 320;
  int32_t dpi = 96;
  uint16_t bitsPerPixel = 32;
  PlatformType platform = PlatformType::kPocketPc;
  uint32_t versionMajor = 5;
  uint32_t versionMinor = 2;
  bool taskBar = true;
  bool inputPanel = true;
  gdi::ColourRef colours[kSystemColourCount] = {};
};

// The profile named by a KP_DEVICE_PROFILE value; false for an unknown name.
KP_PLATFORM_API bool ParseDeviceProfile(const std::string& text, DeviceProfile* profile) noexcept;
KP_PLATFORM_API DeviceProfile DefaultDeviceProfile() noexcept;

// The profile in force (the setting, else the environment, else the default).
KP_PLATFORM_API const DeviceProfile& CurrentDeviceProfile() noexcept;
// Replaces the profile and remakes the screen at its size (tests, start-up).
KP_PLATFORM_API void SetDeviceProfile(const DeviceProfile& profile) noexcept;

// GetSysColor / SetSysColors (index with or without the system flag).
KP_PLATFORM_API gdi::ColourRef SystemColour(int32_t index) noexcept;
KP_PLATFORM_API void SetSystemColour(int32_t index, gdi::ColourRef colour) noexcept;

}  // namespace platform::display
