#pragma once
// The control library's binding of the virtual machine's services, and the
// typed-value operations it builds on the machine's arithmetic and
// comparison entries (bound by bInitKSCalcFromVM): the library computes
// nothing on language values itself.
#include <cstdint>

#include "platform/Modules.h"

class CTypedValue;

// The services the library keeps from the machine.
struct VmServices {
  void* typeRegistry = nullptr;    // 9
  void* service10 = nullptr;       // 10, kept unused
  void* textService = nullptr;     // 12
  void* stringAllocator = nullptr; // 13
  void* elementNames = nullptr;    // 15
  // The machine's module, for its other exports.
  platform::ModuleHandle vmModule = nullptr;
};
const VmServices& BoundVmServices() noexcept;

// Finds "Execution" in the machine's module and asks it for the five
// services; 0 (nothing bound) when the entry is missing, else its address.
uintptr_t bBindVmExecution(platform::ModuleHandle vmModule) noexcept;

// A comparison with a null operand (the result codes are those of
// common/values/TypeCodes.h).
inline constexpr int32_t kResultNullOperand = 103;

// Adds other into target through the machine; below 100 is success, and a
// failure leaves target unchanged. A null operand makes the sum null.
int32_t nAdd(CTypedValue& target, const CTypedValue& other) noexcept;
// Equality and order through the machine: 103 for a null operand (result
// untouched), else the machine's code; result non-zero when true.
int32_t nValuesEqual(const CTypedValue& first, const CTypedValue& second, int32_t* result, uint32_t unused) noexcept;
int32_t nValuesGreater(const CTypedValue& first, const CTypedValue& second, int32_t* result, uint32_t unused) noexcept;
// A real of type 11 or 12 (no flag bits) as an 8-byte real; 105 otherwise.
int32_t nGetReal8(const CTypedValue& value, double* out) noexcept;
