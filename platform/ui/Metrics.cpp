/*
 * Answers metric and parameter queries from the current device profile, and hands out shared
 * brushes for system colours. The profile is read on each call rather than cached, so results
 * follow the profile in force. Sizes written for 96 dpi pass through one scaling helper, and the
 * window frame code builds its layout from the same metrics. Only the brush table keeps state,
 * under its own mutex.
 */
#include "platform/ui/Metrics.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/LastError.h"
#include "platform/display/DeviceProfile.h"
#include "platform/gdi/Geometry.h"

namespace platform::ui {

namespace {

// Multiplies before dividing, so the ratio isn't truncated first: 13 at 192 dpi gives 13 * 192 /
// 96 = 26.
int32_t Scaled(int32_t pixelsAt96) { return pixelsAt96 * display::CurrentDeviceProfile().dpi / 96; }

// `size` counts characters, terminator included. Longer text is cut and still succeeds: "Standard"
// with size 5 yields "Stan".
bool CopyText(std::u16string_view text, uint32_t size, void* value) {
  if (!value || size == 0) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  size_t count = std::min<size_t>(text.size(), size - 1);
  auto* out = static_cast<char16_t*>(value);
  std::copy_n(text.begin(), count, out);
  out[count] = 0;
  return true;
}

// The platform type text the device reports.
std::u16string_view PlatformTypeText(display::PlatformType platform) {
  switch (platform) {
    case display::PlatformType::kSmartphone: return u"SmartPhone";
    case display::PlatformType::kStandardShell: return u"Standard";
    default: return u"PocketPC";
  }
}

}  // namespace

int32_t TaskBarHeight() noexcept { return display::CurrentDeviceProfile().taskBar ? Scaled(26) : 0; }

int32_t SystemMetric(int32_t index) noexcept {
  const display::DeviceProfile& profile = display::CurrentDeviceProfile();
  switch (index) {
    case SM_CXSCREEN: return profile.width;
    case SM_CYSCREEN: return profile.height;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL: return Scaled(13);
    case SM_CYCAPTION: return Scaled(26);
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return Scaled(3);
    case SM_CXICON:
    case SM_CYICON: return Scaled(32);
    case SM_CXSMICON:
    case SM_CYSMICON: return Scaled(16);
    case SM_CXCURSOR:
    case SM_CYCURSOR: return Scaled(32);
    case SM_CYMENU: return Scaled(26);
    case SM_CXFULLSCREEN: return profile.width;
    case SM_CYFULLSCREEN: return profile.height - TaskBarHeight();
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return Scaled(4);
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    // An unknown index yields 0 and leaves the last error alone, so callers can't tell it from a
    // true zero.
    default: return 0;
  }
}

bool SystemParameters(uint32_t action, uint32_t size, void* value, uint32_t) noexcept {
  const display::DeviceProfile& profile = display::CurrentDeviceProfile();
  switch (action) {
    case SPI_GETPLATFORMTYPE: return CopyText(PlatformTypeText(profile.platform), size, value);
    case SPI_GETOEMINFO: return CopyText(u"Kelvara Linux Device", size, value);
    case SPI_GETWORKAREA: {
      // A null target leaves the switch and reaches the shared error exit. `size` isn't consulted
      // here, so `value` must have room for a whole Rect.
      if (!value) break;
      gdi::Rect area{0, TaskBarHeight(), profile.width, profile.height};
      std::memcpy(value, &area, sizeof(area));
      return true;
    }
    default: break;
  }
  SetLastError(kErrorInvalidParameter);
  return false;
}

}  // namespace platform::ui

#include <map>
#include <mutex>

#include "platform/gdi/Objects.h"

namespace platform::ui {

// The flag bit is stripped first, so flagged and plain indexes share an entry. The colour is part
// of the key: after a colour change a new brush is made, and handles given out earlier stay in the
// table. Callers must not delete them.
uint32_t SystemColourBrush(int32_t index) noexcept {
  static std::mutex lock;
  static auto* brushes = new std::map<std::pair<int32_t, gdi::ColourRef>, uint32_t>;
  int32_t i = static_cast<int32_t>(static_cast<uint32_t>(index) & ~display::kSystemColourFlag);
  gdi::ColourRef colour = display::SystemColour(i);
  std::lock_guard guard(lock);
  auto key = std::make_pair(i, colour);
  auto found = brushes->find(key);
  if (found != brushes->end()) return found->second;
  uint32_t brush = gdi::CreateSolidBrush(colour);
  brushes->emplace(key, brush);
  return brush;
}

}  // namespace platform::ui
