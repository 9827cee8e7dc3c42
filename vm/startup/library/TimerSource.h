#pragma once
// The clock of the virtual machine: millisecond ticks (kind 1) unless the
// system is newer than major version 4 and has a performance counter
// (kind 2, at the counter's frequency). Chosen once, at library start.
#include <cstdint>

enum : uint32_t { kTimerMilliseconds = 1, kTimerPerformanceCounter = 2 };
constexpr uint64_t kMillisecondFrequency = 1000;

struct STimerSource {
  uint64_t frequency = kMillisecondFrequency;
  uint32_t kind = kTimerMilliseconds;
};

// The source for a system major version and a counter frequency (0: none).
STimerSource ChooseTimerSource(uint32_t systemMajorVersion, uint64_t counterFrequency) noexcept;
// Chooses the source of this system; the source in use.
void StartTimerSource() noexcept;
const STimerSource& VmTimerSource() noexcept;
// The current time in the source's ticks.
uint64_t nVmTicks() noexcept;
