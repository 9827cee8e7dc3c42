#pragma once
// A component class without members that holds no value: tests derive from
// it and answer only the operations they are about.
#include "vm/types/instances/ComponentClass.h"

namespace testclasses {

class CMemberlessClass : public IComponentClass {
 public:
  int32_t nTotalMemberCount() noexcept override { return 0; }
  bool bComplete(CXError*) noexcept override { return true; }
  int32_t nMemberTableCount() noexcept override { return 0; }
  const void* pMemberAccessor(int32_t) noexcept override { return nullptr; }
  CKVUnknown* pGetMemberCollection(CInstance*, const void*, CExecContext*, CXError*) noexcept override {
    return nullptr;
  }
  bool bHoldsValue() noexcept override { return false; }
  bool bReadValue(CInstance*, CStackEntry*, CExecContext*, CXError*) noexcept override { return false; }
  bool bWriteValue(CInstance*, const CStackEntry&, CExecContext*, CXError*) noexcept override { return false; }
};

}  // namespace testclasses
