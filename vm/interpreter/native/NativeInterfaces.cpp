#include "vm/interpreter/native/NativeInterfaces.h"

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/context/ContextArgumentSlots.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/interpreter/elements/ElementCallLoop.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/instances/FactoryObjects.h"
#include "vm/interpreter/native/NativeObjectCalls.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/dictionary/ElementRecords.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/types/instances/InstanceImplementation.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Copies the native side's status into the caller's error object (when
// given and another one) and resets it.
void HandOver(CXError& status, CXError* pError) noexcept {
  if (pError && pError != &status) pError->CopyFrom(status);
  status.Reset();
}

}  // namespace

CArgumentSource::CArgumentSource(CExecContext* pContext, int32_t nCount) noexcept
    : m_pContext(pContext), m_nCount(nCount), m_pFirst(pContext->m_pStackTop - nCount) {}

CStackEntry* CArgumentSource::pArgument(int32_t i, CXError* pError) noexcept {
  if (i >= 0 && i < m_nCount) return m_pFirst + i;
  if (pError && pError->bIsError()) pError->Reset();
  return nullptr;
}

bool CArgumentSource::bFailedArgument(int32_t i, CXError* pError) noexcept {
  PrependArgumentNumber(pError, uint32_t(i + 1));
  return false;
}

bool CArgumentSource::bGetArgument(int32_t i, CTypedValue* pOut, CXError* pError) noexcept {
  CStackEntry* pSlot = pArgument(i, pError);
  if (!pSlot) return false;
  return pSlot->bToTypedValue(pOut, 0, m_pContext, pError) || bFailedArgument(i, pError);
}

bool CArgumentSource::bSetResult(const CTypedValue& value, CXError* pError) noexcept {
  return bFromTypedValueUnaligned(m_pFirst - 1, &value, pError);
}

bool CArgumentSource::bGetResolvedArgument(int32_t i, CTypedValue* pOut, CXError* pError) noexcept {
  CStackEntry* pSlot = pArgument(i, pError);
  if (!pSlot) return false;
  return bResolveToTypedValue(pSlot, pOut, m_pContext, pError) || bFailedArgument(i, pError);
}

CKVUnknown* pCallInterfaceMethod(CExecContext* p, CInstance* pInstance, uint32_t nMethod, CXError* pError) noexcept {
  if (CInstance::nCheckObjectValid(pInstance, 0, nullptr, pError) != kInstanceUsable) return nullptr;
  const CInstanceGuard guard(pInstance);
  IComponentClass* pClass = pInstance->pDescription() ? pInstance->pDescription()->m_pComponentClass : nullptr;
  const void* pAccessor = pClass && int64_t(nMethod) < pClass->nMemberTableCount()
                              ? pClass->pMemberAccessor(int32_t(nMethod))
                              : nullptr;
  if (!pAccessor) {
    SetVmError(pError, kErrNoPropertyBinding);
    return nullptr;
  }
  CKVUnknown* pInterface = pClass->pGetMemberCollection(pInstance, pAccessor, p, &p->m_clError3);
  if (!pInterface && !p->m_clError3.bIsError()) SetVmError(pError, kErrNoPropertyBinding);
  if (!pInterface && p->m_clError3.bIsError()) HandOver(p->m_clError3, pError);
  p->m_clError3.Reset();
  return pInterface;
}

bool nCallElementOnObject(CExecContext* p, SObjectHolder* pRecord, const char16_t* pszName, int32_t nArgCount,
                          bool bResultExpected, uint32_t nCallFlags) noexcept {
  auto* pInstance = pRecord && pRecord->nKind == kHolderInstanceReference
                        ? static_cast<CInstance*>(pRecord->pObject)
                        : nullptr;
  INativeClassCalls* pCalls = pNativeCallsOf(pInstance);
  const int32_t nDispatch = pCalls ? pCalls->nDispatchMember() : -1;
  if (nDispatch < 0 || nArgCount < 0 || uint32_t(nArgCount) + 2 > p->nRunSlots()) {
    SetVmError(&p->m_clError, kErrNoPropertyBinding);
    return false;
  }
  CKVUnknown* pInterface = pCallInterfaceMethod(p, pInstance, uint32_t(nDispatch), &p->m_clError);
  auto* pTarget = dynamic_cast<IDispatchTarget*>(pInterface);
  if (!pTarget) {
    if (pInterface) SetVmError(&p->m_clError, kErrNoPropertyBinding);
    if (pInterface) pInterface->Release();
    return false;
  }
  // Held across the call, also when the component gives back the last
  // count the caller had.
  const CInstanceGuard guard(pInstance);
  p->Pop();  // the count
  CArgumentSource arguments(p, nArgCount);
  CStackEntry& result = p->m_pStackTop[-nArgCount - 1];
  SElementCallRequest request =
      NativeCallRequest(uint32_t(pInstance->pDescription()->m_nOwnerComponent), nArgCount, nCallFlags);
  SNativeCallFrame frame{p, nArgCount, &result, pInstance};
  // Nothing else resolves the name: a new look-up fails here, and so does
  // a level that no call answers with.
  const int nStatus = nRunElementCall(
      p, request, &result, [](const SElementCallRequest&, void**) { return true; },
      [&](const SElementCallRequest&, CElementCallRecord&, void**) {
        pTarget->Invoke(pszName, &arguments, &frame, &p->m_clError3);
        return &p->m_clError3;
      },
      kLoopRefusesUnsettledLevels);
  p->m_clError3.Reset();
  pInterface->Release();
  if (nStatus != kCallStatusGoOn && nStatus != kCallStatusStop) return false;
  p->PopN(uint32_t(nArgCount));
  if (!bResultExpected) {
    p->Pop();
    return true;
  }
  if (result.nKind() == 0 && !(p->m_nRunFlags & kRunKeepsEmptyResult)) {
    SetVmError(&p->m_clError, kErrFunctionGaveNoValue, pszName);
    return false;
  }
  return true;
}

IObjectReference* pQueryMemberByName(CExecContext* p, IMemberQueries* pMembers, const char16_t* pszName,
                                     uint32_t nFlags, CXError* pError) noexcept {
  SNativeCallFrame frame{p, 0, nullptr, nullptr};
  // A debugger's evaluation asks with bit 0 set.
  if (p->m_pEvalInstance) nFlags |= 1;
  return pMembers->pByName(pszName, nFlags, &frame, pError);
}

IObjectReference* pQueryItemByKey(CExecContext* p, IMemberQueries* pMembers, CStackEntry* pKey,
                                  CXError* pError) noexcept {
  CTypedValue key;
  if (!pKey->bToTypedValue(&key, 0, p, pError)) return nullptr;
  SNativeCallFrame frame{p, 0, nullptr, nullptr};
  return pMembers->pByKey(key, &frame, pError);
}

IObjectReference* pQueryItemByKeys(CExecContext* p, IMemberQueries* pMembers, CStackEntry* pFirst,
                                   CStackEntry* pSecond, CXError* pError) noexcept {
  CTypedValue first;
  CTypedValue second;
  if (!pFirst->bToTypedValue(&first, 0, p, pError) || !pSecond->bToTypedValue(&second, 0, p, pError))
    return nullptr;
  SNativeCallFrame frame{p, 0, nullptr, nullptr};
  return pMembers->pByKeys(first, second, &frame, pError);
}

IVariable* pObjectFromReference(IObjectReference* pReference) noexcept {
  if (!pReference) return nullptr;
  switch (pReference->nKind()) {
    case kReferenceElement:
    case kReferenceItem:
    case kReferenceObject:
      return nullptr;
    case kReferenceOutsideObject: {
      IInstanceImplementation* pOutside = pReference->pOutsideObject();
      if (!pOutside) return nullptr;
      CInstance* pInstance = pGetInstanceOfObject(pOutside, kOutsideObjectHeld);
      pOutside->Release();
      return pInstance;
    }
    default:
      return pReference->pObject();
  }
}
