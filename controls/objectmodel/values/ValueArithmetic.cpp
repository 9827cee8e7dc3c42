/*
 * Hands additions and comparisons of language values to entries bound from the virtual machine,
 * passing raw data pointers and type numbers. The machine's services sit in one record for the
 * whole library, filled by bBindVmExecution and read through BoundVmServices. An operation looks
 * up its entry at the time of the call, so it answers kResultNotSupported while that entry is
 * unbound. nGetReal8 is the exception: it reads the value's bytes directly and needs no binding.
 */
#include "controls/objectmodel/values/ValueArithmetic.h"

#include <cstring>

#include "common/component/ProtocolRecords.h"
#include "common/component/ValueOperationBinding.h"
#include "common/values/CTypedValue.h"
#include "platform/ModuleFunctions.h"

namespace {

VmServices gServices;

// The machine allocates the storage of a result of this type.
constexpr uint16_t kTypeVmStorage = kTypeNumeric;

// The null test comes before the entry test, so a null operand answers 103 even when no comparison
// entry is bound.
int32_t nCompareThrough(BinaryTestFn test, const CTypedValue& first, const CTypedValue& second,
                        int32_t* result) noexcept {
  if (first.bIsNull() || second.bIsNull()) return kResultNullOperand;
  if (!test) return kResultNotSupported;
  return test(first.pData(), first.nType(), second.pData(), second.nType(), result, 0, nullptr);
}

}  // namespace

const VmServices& BoundVmServices() noexcept { return gServices; }

uintptr_t bBindVmExecution(platform::ModuleHandle vmModule) noexcept {
  auto execution = reinterpret_cast<ExecutionFn>(platform::GetProcAddressA(vmModule, "Execution"));
  // Leaves gServices as it was, since nothing has been written yet.
  if (!execution) return 0;
  auto ask = [execution](uint32_t service) { return reinterpret_cast<void*>(execution(kExecGetService, service, 0)); };
  gServices.typeRegistry = ask(kServiceTypeRegistry);
  gServices.service10 = ask(kService10);
  gServices.textService = ask(kServiceTextService);
  gServices.stringAllocator = ask(kServiceStringAllocator);
  gServices.elementNames = ask(kService15);
  gServices.vmModule = vmModule;
  return reinterpret_cast<uintptr_t>(execution);
}

int32_t nAdd(CTypedValue& target, const CTypedValue& other) noexcept {
  ArithmeticFn add = BoundArithmetic(kCalcAdd);
  if (!add) return kResultNotSupported;
  alignas(8) uint8_t result[kTypedValueDataSize] = {};
  uint16_t resultType = 0;
  // Has to be read before SetType and nSetRaw overwrite target, which may be the same object as
  // other.
  bool nullOperand = target.bIsNull() || other.bIsNull();
  int32_t code = add(target.pData(), target.nLowType(), other.pData(), other.nLowType(), result, &resultType, 0,
                     nullptr);
  // Target is still untouched here. Lower codes, including any that are not plain success, go on
  // to store the sum and are returned at the end.
  if (code >= kResultFirstFailure) return code;
  target.SetType(resultType);
  // For this type the result buffer holds a pointer to the machine's storage, not the value
  // itself. The storage goes back to the machine only after nSetRaw has been given it.
  if (resultType == kTypeVmStorage) {
    void* storage = nullptr;
    std::memcpy(&storage, result, sizeof storage);
    target.nSetRaw(storage);
    if (EndConversionFn release = BoundConversion().end) release(result, resultType);
  } else {
    target.nSetRaw(result);
  }
  // Marker bits are cleared first, so that the null bit depends only on the operands of this
  // addition.
  target.ClearMarkerBits();
  if (nullOperand) target.SetMarkerBits(kTypeNullBit);
  return code;
}

int32_t nValuesEqual(const CTypedValue& first, const CTypedValue& second, int32_t* result, uint32_t) noexcept {
  return nCompareThrough(BoundBinaryTest(kCalcEqual), first, second, result);
}

int32_t nValuesGreater(const CTypedValue& first, const CTypedValue& second, int32_t* result, uint32_t) noexcept {
  return nCompareThrough(BoundBinaryTest(kCalcGreater), first, second, result);
}

int32_t nGetReal8(const CTypedValue& value, double* out) noexcept {
  if (value.nType() == kTypeReal32) {
    // The bytes are copied because the data pointer is not known to be aligned for a real; the
    // assignment then widens it to 8 bytes.
    float real;
    std::memcpy(&real, value.pData(), sizeof real);
    *out = real;
    return kResultOk;
  }
  if (value.nType() == kTypeReal64) {
    std::memcpy(out, value.pData(), sizeof *out);
    return kResultOk;
  }
  return kResultNotSupported;
}
