#pragma once
// The runs a component starts with the call set-up it left pending in a
// context (the set-up with its result value and result target): the
// entry point moves the set-up out of the context, so that a nested run
// starts clean, and the moved set-up is not put back.
#include <cstdint>

// Bits of RunWithPendingState's flags.
enum : uint32_t {
  kPendingRunInMainWindow = 0x1,  // the main context's window becomes the context's window first
};
