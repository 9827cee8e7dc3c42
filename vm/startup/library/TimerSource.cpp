#include "vm/startup/library/TimerSource.h"

#include <sys/utsname.h>

#include <cstdlib>

#include "platform/Clock.h"

namespace {

STimerSource gSource;

constexpr uint32_t kOldestCounterSystem = 4;

uint32_t nSystemMajorVersion() noexcept {
  utsname name{};
  return uname(&name) == 0 ? uint32_t(std::strtoul(name.release, nullptr, 10)) : 0;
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
