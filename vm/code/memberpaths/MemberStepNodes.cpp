#include "vm/code/memberpaths/MemberStepNodes.h"

#include <atomic>
#include <new>

#include "vm/types/state/StackEntry.h"
#include "vm/types/instances/ValueObjects.h"
#include "vm/types/memberaccess/MemberPathNodes.h"
#include "vm/code/memberpaths/StepNodes.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/model/CallTarget.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

bool bIsAutomationCode(uint16_t nCode) { return nCode == kVtAutomation || nCode == kVtAutomationVariant; }

// The value object of an entry (one count): an automation object (72,
// 4168) through its bridge handle, else the instance it holds; null with
// the error set when the entry holds no usable instance.
IValueObject* pHolderOf(const CStackEntry& value, CXError* pError) noexcept {
  if (bIsAutomationCode(value.nKind())) {
    CObjectRef ref;  // a view of the entry's handle: the value object duplicates it
    ref.nKind = kRefAutomation;
    ref.pObject = value.pPointer();
    auto* pHolder = new (std::nothrow) CAutomationValue(ref);
    if (!pHolder) SetVmError(pError, kErrNoMemory);
    return pHolder;
  }
  CObjectRef record;
  if (!value.bGetInstanceRecord(&record, pError)) return nullptr;
  const bool bInstance = record.nKind == kRefInstance;
  IValueObject* pHolder = bInstance ? new (std::nothrow) CInstanceValue(record) : nullptr;
  record.Release(nullptr);
  if (!pHolder) SetVmError(pError, bInstance ? kErrNoMemory : kErrNoCallTarget);
  return pHolder;
}

// One step: the chain of member-path nodes of the step's name.
class CMemberStepNode final : public IPathNode {
 public:
  // Takes over the chain's count. Members of automation objects are
  // late-bound, and so are the members of their values.
  CMemberStepNode(CMemberPathNode* pChain, bool bLateBound) noexcept : m_pChain(pChain), m_bLateBound(bLateBound) {}

  void AddRef() noexcept override { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept override {
    if (m_nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  IPathNode* pDescend(const std::u16string& name, int32_t, CExecContext* pContext, CXError* pError) noexcept override {
    CValueType type = m_bLateBound ? CValueType(kVtAutomation, 0) : pLast()->ValueType();
    IPathNode* pChild = pCreateStepNode(type, name.c_str(), pContext, pError);
    type.Release();
    return pChild;
  }
  uint32_t nCapabilities() noexcept override {
    return (pLast()->bReadable() ? kPathReadable : 0u) | (pLast()->bWritable() ? kPathWritable : 0u);
  }
  // The value stays the owner while this is the last step, so that the
  // final read or write reaches the member on it.
  bool bProduce(CStackEntry* pValue, CExecContext* pContext, CXError* pError) noexcept override {
    if (!m_pNext) return true;
    CStackEntry member;
    member.SetEmpty();
    if (!bRead(pValue, nullptr, &member, pContext, pError)) return false;
    pValue->Clear(pContext);
    pValue->Move(member);
    return true;
  }
  bool bRead(CStackEntry* pValue, const SIndexDescriptor* pIndex, CStackEntry* pOut, CExecContext* pContext,
             CXError* pError) noexcept override {
    if (pIndex) return bRefuseOperation(pError);
    IValueObject* pHolder = pLastHolder(*pValue, pContext, pError);
    const bool bDone = pHolder && pLast()->bRead(pHolder, pOut, pContext, pError);
    if (pHolder) pHolder->Release();
    return bDone;
  }
  bool bWrite(CStackEntry* pValue, const SIndexDescriptor* pIndex, const CStackEntry& source, CExecContext* pContext,
              CXError* pError) noexcept override {
    if (pIndex) return bRefuseOperation(pError);
    IValueObject* pHolder = pLastHolder(*pValue, pContext, pError);
    const bool bDone = pHolder && pLast()->bWrite(pHolder, source, pContext, pError);
    if (pHolder) pHolder->Release();
    return bDone;
  }

 private:
  ~CMemberStepNode() { m_pChain->Release(); }

  CMemberPathNode* pLast() const noexcept {
    CMemberPathNode* pNode = m_pChain;
    while (pNode->pNext()) pNode = pNode->pNext();
    return pNode;
  }
  // The holder of the chain's last member: the owner's instance, then the
  // instance each composed member of the chain holds.
  IValueObject* pLastHolder(const CStackEntry& owner, CExecContext* pContext, CXError* pError) noexcept {
    IValueObject* pHolder = pHolderOf(owner, pError);
    for (CMemberPathNode* pNode = m_pChain; pHolder && pNode->pNext(); pNode = pNode->pNext()) {
      CStackEntry inner;
      inner.SetEmpty();
      IValueObject* pInner = pNode->bRead(pHolder, &inner, pContext, pError) ? pHolderOf(inner, pError) : nullptr;
      inner.Clear(pContext);
      pHolder->Release();
      pHolder = pInner;
    }
    return pHolder;
  }

  std::atomic<int32_t> m_nRefs{1};
  CMemberPathNode* m_pChain;
  const bool m_bLateBound;
};

IPathNode* pMakeStep(CMemberPathNode* pChain, bool bLateBound, CXError* pError) noexcept {
  auto* pNode = new (std::nothrow) CMemberStepNode(pChain, bLateBound);
  if (!pNode) {
    pChain->Release();
    SetVmError(pError, kErrNoMemory);
  }
  return pNode;
}

IPathNode* pMakeMemberStep(const CValueType& owner, const char16_t* pszStep, CExecContext*,
                           CXError* pError) noexcept {
  CMemberPathNode* pChain = pGetConverterOfType(owner, SComponentContext(), pszStep, 0, pError);
  return pChain ? pMakeStep(pChain, false, pError) : nullptr;
}

// A member of an automation object by the step's name (none: its default member).
IPathNode* pMakeDynamicStep(const CValueType&, const char16_t* pszStep, CExecContext*, CXError* pError) noexcept {
  CMemberPathNode* pChain = pNewLateBoundNode(pszStep);
  if (!pChain) SetVmError(pError, kErrNoMemory);
  return pChain ? pMakeStep(pChain, true, pError) : nullptr;
}

}  // namespace

void InstallMemberStepNodes() noexcept {
  SetStepNodeFactory(EStepNode::kClassMember, pMakeMemberStep);
  SetStepNodeFactory(EStepNode::kInstanceMember, pMakeMemberStep);
  SetStepNodeFactory(EStepNode::kDynamicMember, pMakeDynamicStep);
}
