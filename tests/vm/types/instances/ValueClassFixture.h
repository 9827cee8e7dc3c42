#pragma once
// A component class whose instances hold a value of their own.
#include "common/values/CTypedValue.h"
#include "vm/Source/StackEntry.h"
#include "vm/types/instances/ComponentClass.h"

namespace testclasses {

// Its instances hold one integer (42 unless told otherwise), or nothing;
// the value cannot be written.
class CValueClass : public IComponentClass {
 public:
  int32_t nTotalMemberCount() noexcept override { return 0; }
  bool bComplete(CXError*) noexcept override { return true; }
  int32_t nMemberTableCount() noexcept override { return 0; }
  const void* pMemberAccessor(int32_t) noexcept override { return nullptr; }
  CKVUnknown* pGetMemberCollection(CInstance*, const void*, CExecContext*, CXError*) noexcept override {
    return nullptr;
  }
  bool bHoldsValue() noexcept override { return holdsValue; }
  bool bReadValue(CInstance*, CStackEntry* out, CExecContext*, CXError*) noexcept override {
    CTypedValue typed;
    typed.SetInt32(value);
    return out->bFromTypedValue(typed);
  }
  bool bWriteValue(CInstance*, const CStackEntry&, CExecContext*, CXError*) noexcept override { return false; }

  bool holdsValue = true;
  int32_t value = 42;
};

}  // namespace testclasses
