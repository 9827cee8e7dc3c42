#pragma once
// The language's chronometers: named by an identifier (1 by default), kept
// in the library object, they gather the milliseconds of their runs.
#include <cstdint>
#include <vector>

#include "vm/builtins/frame/BuiltinFrame.h"
#include "vm/builtins/library/VMLibraryObject.h"

constexpr int32_t kDefaultChronometer = 1;
// The error of an identifier no chronometer has.
constexpr uint32_t kErrUnknownChronometer = 1125;

void StartChronometer(SBuiltinCall* call, CComponentBase* library, void** arguments);
void StopChronometer(SBuiltinCall* call, CComponentBase* library, void** arguments);
void ReadChronometer(SBuiltinCall* call, CComponentBase* library, void** arguments);
void ResumeChronometer(SBuiltinCall* call, CComponentBase* library, void** arguments);
void ResetChronometer(SBuiltinCall* call, CComponentBase* library, void** arguments);

// The first record of that number; when there is none and bCreate is set, a
// zeroed record of that number appended (null without memory).
SChronometerRecord* pChronoRecord(std::vector<SChronometerRecord>& table, int32_t number, bool bCreate) noexcept;
// The milliseconds since the record's start (0 when the clock is below it).
uint64_t nChronoElapsedMs(const SChronometerRecord& record) noexcept;

// The clock of the chronometers, in milliseconds (a test may set its own).
using ChronometerClockFn = uint64_t (*)() noexcept;
void SetChronometerClock(ChronometerClockFn clock) noexcept;
