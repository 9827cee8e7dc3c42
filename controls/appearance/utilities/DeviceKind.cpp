/*
 * Sorts devices by the platform type text that the system reports, compared without regard to
 * case. Three of the four tests first require a minimum system version. They differ mainly in what
 * a failed query means, so one cannot simply stand in for another.
 */
#include "controls/appearance/utilities/DeviceKind.h"

#include "platform/LastError.h"
#include "platform/SystemVersion.h"
#include "platform/ui/Metrics.h"

namespace {
constexpr uint32_t kPlatformTypeLength = 261;
constexpr uint32_t kLastOldMajor = 2;

// Folds only the letters a to z. Both texts must end together, so a mere prefix does not match.
bool bEqualsIgnoringCase(const char16_t* text, const char16_t* expected) noexcept {
  auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
  for (; *text && *expected; ++text, ++expected)
    if (upper(*text) != upper(*expected)) return false;
  return *text == *expected;
}
}  // namespace

bool bIsStandardShellDevice() noexcept {
  char16_t type[kPlatformTypeLength] = {};
  // When the query fails, only a denied access answers false; any other error counts as a standard
  // shell.
  if (!platform::ui::SystemParameters(platform::ui::SPI_GETPLATFORMTYPE, kPlatformTypeLength, type, 0))
    return platform::GetLastError() != platform::kErrorAccessDenied;
  return !bEqualsIgnoringCase(type, u"PocketPC") && !bEqualsIgnoringCase(type, u"Smartphone");
}

bool bIsGenericCE() noexcept {
  platform::SystemVersionInfo version;
  if (!platform::GetVersionExW(&version) || version.major <= kLastOldMajor) return false;
  char16_t type[kPlatformTypeLength] = {};
  // Here a failed query answers false whatever the error, unlike in bIsStandardShellDevice.
  if (!platform::ui::SystemParameters(platform::ui::SPI_GETPLATFORMTYPE, kPlatformTypeLength, type, 0)) return false;
  return !bEqualsIgnoringCase(type, u"PocketPC") && !bEqualsIgnoringCase(type, u"Smartphone");
}

bool bIsSmartphone() noexcept {
  platform::SystemVersionInfo version;
  if (!platform::GetVersionExW(&version) || version.major <= kLastOldMajor) return false;
  char16_t type[kPlatformTypeLength] = {};
  // The error code decides after a failed query: access denied means a Smartphone, anything else
  // does not. GetLastError has to be read before another system call can replace it.
  if (!platform::ui::SystemParameters(platform::ui::SPI_GETPLATFORMTYPE, kPlatformTypeLength, type, 0))
    return platform::GetLastError() == platform::kErrorAccessDenied;
  return bEqualsIgnoringCase(type, u"Smartphone");
}

bool bIsPocketPC52() noexcept {
  platform::SystemVersionInfo version;
  if (!platform::GetVersionExW(&version) || version.major < 5 || version.minor < 2) return false;
  char16_t type[kPlatformTypeLength] = {};
  if (!platform::ui::SystemParameters(platform::ui::SPI_GETPLATFORMTYPE, kPlatformTypeLength, type, 0)) return false;
  return bEqualsIgnoringCase(type, u"PocketPC");
}
