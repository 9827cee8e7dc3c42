#pragma once
// The language's chronometers: named by an identifier (1 by default), kept
// in the library object, they gather the milliseconds of their runs.
#include <cstdint>

#include "vm/builtins/frame/BuiltinFrame.h"

constexpr int32_t kDefaultChronometer = 1;
// The error of an identifier no chronometer has.
constexpr uint32_t kErrUnknownChronometer = 1125;

void StartChronometer(SBuiltinCall* call, CComponentBase* library, void** arguments);
void StopChronometer(SBuiltinCall* call, CComponentBase* library, void** arguments);
void ReadChronometer(SBuiltinCall* call, CComponentBase* library, void** arguments);
void ResumeChronometer(SBuiltinCall* call, CComponentBase* library, void** arguments);
void ResetChronometer(SBuiltinCall* call, CComponentBase* library, void** arguments);

// The clock of the chronometers, in milliseconds (a test may set its own).
using ChronometerClockFn = uint64_t (*)() noexcept;
void SetChronometerClock(ChronometerClockFn clock) noexcept;
