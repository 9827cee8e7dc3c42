#pragma once
// A component class whose instances hold a value of their own.
#include "common/values/CTypedValue.h"
#include "tests/vm/types/instances/MemberlessClass.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/instances/ComponentClass.h"

namespace testclasses {

// Its instances hold one integer (42 unless told otherwise), or nothing;
// the value cannot be written.
class CValueClass : public CMemberlessClass {
 public:
  bool bHoldsValue() noexcept override { return holdsValue; }
  bool bReadValue(CInstance*, CStackEntry* out, CExecContext*, CXError*) noexcept override {
    CTypedValue typed;
    typed.SetInt32(value);
    return out->bFromTypedValue(typed);
  }

  bool holdsValue = true;
  int32_t value = 42;
};

}  // namespace testclasses
