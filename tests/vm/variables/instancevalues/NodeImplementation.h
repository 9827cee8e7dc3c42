// A test implementation that stands for a variant node (a shared value
// state): it hands out the node as its element and accepts only itself.
#pragma once

#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceImplementation.h"
#include "vm/variables/instancevalues/VariantMember.h"

namespace instancevaluestest {

class CNodeImplementation final : public IInstanceImplementation, public IImplementationClass {
 public:
  CNodeImplementation(CClassDescription* cls, CVariantMember* node) : cls(cls), node(node) {}
  void AddRef() noexcept override {}
  void Release() noexcept override {}
  int32_t nInterfaceVersion() noexcept override { return 4; }
  IImplementationClass* pClass() noexcept override { return this; }
  IInstanceSite* pRegisteredSite() noexcept override { return site; }
  void RegisterSite(IInstanceSite* s, int32_t) noexcept override { site = s; }
  uint32_t nFirstWord() noexcept override { return 0; }
  uint32_t nSecondWord() noexcept override { return 0; }
  void ReleaseWith(SImplementationCallBlock*) noexcept override {}
  IElement* pElement() noexcept override {
    node->AddRef();
    return node;
  }
  bool bAccepts(const void* requester) noexcept override { return requester == this; }
  CClassDescription* pDescription() noexcept override { return cls; }
  CClassDescription* cls;
  CVariantMember* node;
  IInstanceSite* site = nullptr;
};

}  // namespace instancevaluestest
