#pragma once
// The language functions of threads and synchronisation: threads started,
// stopped, waited for, signalled, suspended and tuned by name, pauses, and
// the named critical sections, semaphores and signals of the machine.
#include <cstdint>

#include "vm/builtins/tables/BuiltinTables.h"

enum : uint32_t {
  kErrInvalidTimeout = 2920,
  kErrNegativePause = 2921,
};

// A time-out of the language (milliseconds, -1 without limit) in the
// hundredths of a second of the machine's waits, rounded up so that a short
// wait still waits.
int32_t nTimeoutInHundredths(int32_t milliseconds) noexcept;

SBuiltinFamily ThreadFamily() noexcept;
