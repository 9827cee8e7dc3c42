#include "vm/startup/library/TimerSource.h"

#include "platform/Clock.h"
#include "platform/SystemVersion.h"

namespace {

STimerSource gSource;

constexpr uint32_t kOldestCounterSystem = 4;

uint32_t nSystemMajorVersion() noexcept {
  platform::SystemVersionInfo version;
  return platform::GetVersionExW(&version) ? version.major : 0;
}

}  // namespace

STimerSource ChooseTimerSource(uint32_t systemMajorVersion, uint64_t counterFrequency) noexcept {
  if (systemMajorVersion > kOldestCounterSystem && counterFrequency != 0)
    return {counterFrequency, kTimerPerformanceCounter};
  return {};
}

void StartTimerSource() noexcept { gSource = ChooseTimerSource(nSystemMajorVersion(), platform::PerformanceFrequency()); }

const STimerSource& VmTimerSource() noexcept { return gSource; }

uint64_t nVmTicks() noexcept {
  return gSource.kind == kTimerPerformanceCounter ? platform::PerformanceCounter() : platform::TickCount();
}
