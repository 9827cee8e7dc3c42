/*
 * Keeps one process-wide device profile and answers requests for it. The profile is filled on the
 * first request, from the environment or the defaults, unless an explicit set came earlier; that
 * set also makes a new screen surface. System colours are read and changed in the same profile, so
 * a profile set later replaces earlier colour changes.
 */
#include "platform/display/DeviceProfile.h"

#include <cstdlib>
#include <mutex>

#include "platform/gdi/DcStore.h"

namespace platform::display {

namespace {

// The position is the system colour index, so the entries must keep the order of the COLOR_
// constants: entry 5 is COLOR_WINDOW, white.
constexpr gdi::ColourRef kDefaultColours[kSystemColourCount] = {
    gdi::Rgb(0xC0, 0xC0, 0xC0), gdi::Rgb(0x00, 0x80, 0x80), gdi::Rgb(0x00, 0x00, 0x80),
    gdi::Rgb(0x80, 0x80, 0x80), gdi::Rgb(0xFF, 0xFF, 0xFF), gdi::Rgb(0xFF, 0xFF, 0xFF),
    gdi::Rgb(0x00, 0x00, 0x00), gdi::Rgb(0x00, 0x00, 0x00), gdi::Rgb(0x00, 0x00, 0x00),
    gdi::Rgb(0xFF, 0xFF, 0xFF), gdi::Rgb(0xC0, 0xC0, 0xC0), gdi::Rgb(0xC0, 0xC0, 0xC0),
    gdi::Rgb(0x80, 0x80, 0x80), gdi::Rgb(0x00, 0x00, 0x80), gdi::Rgb(0xFF, 0xFF, 0xFF),
    gdi::Rgb(0xC0, 0xC0, 0xC0), gdi::Rgb(0x80, 0x80, 0x80), gdi::Rgb(0x80, 0x80, 0x80),
    gdi::Rgb(0x00, 0x00, 0x00), gdi::Rgb(0xC0, 0xC0, 0xC0), gdi::Rgb(0xFF, 0xFF, 0xFF),
    gdi::Rgb(0x00, 0x00, 0x00), gdi::Rgb(0xDF, 0xDF, 0xDF), gdi::Rgb(0x00, 0x00, 0x00),
    gdi::Rgb(0xFF, 0xFF, 0xE1), gdi::Rgb(0xC0, 0xC0, 0xC0), gdi::Rgb(0x00, 0x00, 0x00),
    gdi::Rgb(0x10, 0x84, 0xD0), gdi::Rgb(0xB5, 0xB5, 0xB5), gdi::Rgb(0x00, 0x00, 0x00),
    gdi::Rgb(0x00, 0x00, 0x00),
};

std::mutex gProfileLock;
bool gProfileSet = false;
DeviceProfile gProfile;

// 0x40000005 and 5 both give 5. A negative index stays negative, and the callers' range checks
// turn it away.
int32_t IndexOf(int32_t index) { return static_cast<int32_t>(static_cast<uint32_t>(index) & ~kSystemColourFlag); }

void MakeScreen(const DeviceProfile& profile) {
  gdi::SetScreenSurface(gdi::NewScreen(profile));
}

}  // namespace

DeviceProfile DefaultDeviceProfile() noexcept {
  DeviceProfile profile;
  for (int32_t i = 0; i < kSystemColourCount; ++i) profile.colours[i] = kDefaultColours[i];
  return profile;
}

bool ParseDeviceProfile(const std::string& text, DeviceProfile* profile) noexcept {
  DeviceProfile parsed = DefaultDeviceProfile();
  // "vga,smartphone" splits into "vga" and "smartphone". An empty part keeps its default, so ""
  // and ",smartphone" are accepted; an unknown part returns false with *profile untouched.
  std::string size = text.substr(0, text.find(','));
  std::string kind = text.find(',') == std::string::npos ? "" : text.substr(text.find(',') + 1);
  if (size == "vga") {
    parsed.width = 480;
    parsed.height = 640;
    parsed.dpi = 192;
  } else if (size != "qvga" && !size.empty()) {
    return false;
  }
  if (kind == "smartphone") {
    parsed.platform = PlatformType::kSmartphone;
    parsed.inputPanel = false;
  } else if (kind == "standard") {
    parsed.platform = PlatformType::kStandardShell;
  } else if (!kind.empty() && kind != "pocketpc") {
    return false;
  }
  *profile = parsed;
  return true;
}

const DeviceProfile& CurrentDeviceProfile() noexcept {
  std::lock_guard lock(gProfileLock);
  if (!gProfileSet) {
    const char* setting = std::getenv("KP_DEVICE_PROFILE");
    if (!setting || !ParseDeviceProfile(setting, &gProfile)) gProfile = DefaultDeviceProfile();
    // From here on the environment is not read again.
    gProfileSet = true;
  }
  return gProfile;
}

void SetDeviceProfile(const DeviceProfile& profile) noexcept {
  {
    std::lock_guard lock(gProfileLock);
    gProfile = profile;
    gProfileSet = true;
  }
  // The lock is released first: it is not recursive, so screen code that asked for the current
  // profile would otherwise deadlock.
  MakeScreen(profile);
}

gdi::ColourRef SystemColour(int32_t index) noexcept {
  int32_t i = IndexOf(index);
  if (i < 0 || i >= kSystemColourCount) return 0;
  return CurrentDeviceProfile().colours[i];
}

void SetSystemColour(int32_t index, gdi::ColourRef colour) noexcept {
  int32_t i = IndexOf(index);
  // Forces the first load before the change; otherwise a later first request would load the
  // profile over the new colour. It takes the same lock, so it must come before the guard.
  CurrentDeviceProfile();
  std::lock_guard lock(gProfileLock);
  if (i >= 0 && i < kSystemColourCount) gProfile.colours[i] = colour;
}

}  // namespace platform::display
