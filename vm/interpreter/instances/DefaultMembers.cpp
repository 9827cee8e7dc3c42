#include "vm/interpreter/instances/DefaultMembers.h"

#include "vm/interpreter/events/ActionHandlers.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/DescriptionNames.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/variables/instancevalues/InstanceAssign.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Flags of the usability check before the member is touched.
constexpr uint32_t kCheckForMemberAccess = 0x1;

void ReportNoDefaultMember(CInstance* pInstance, const CValueType* pExpected, CXError* pError) noexcept {
  if (!pError) return;
  if (pExpected && (pExpected->nCode() & 0xfeff) != 0) {
    // The source is named by its code: the type parameter of code 111 is a
    // named type, not the instance's class.
    CConversionFailure failure;
    failure.InitFromCode(CInstance::kInstanceTypeCode, *pExpected);
    failure.Report(pError, kConversionPlaceDefaultMember);
    return;
  }
  SetVmError(pError, kErrNoDefaultMember, pszClassNameOf(pInstance));
}

// Reads the default member into pOut, or assigns pSource to it, along the
// context's action chain: {instance, no descriptor (the default member),
// whole member, slot, 0, error}; without a context, through the class's
// value at once.
bool bAccessDefaultMember(CExecContext* pContext, IComponentClass* pClass, CInstance* pInstance, CStackEntry* pOut,
                          const CStackEntry* pSource, CXError* pError) noexcept {
  if (!pContext) {
    return pSource ? pClass->bWriteValue(pInstance, *pSource, pContext, pError)
                   : pClass->bReadValue(pInstance, pOut, pContext, pError);
  }
  SActionParams request{};
  InitActionRequest(&request.header, pProjectOf(pContext), (pContext->m_nOptions & 1) != 0);
  request.p[0] = reinterpret_cast<uintptr_t>(pInstance);
  request.p[2] = kWholeMember;
  request.p[3] = pSource ? reinterpret_cast<uintptr_t>(pSource) : reinterpret_cast<uintptr_t>(pOut);
  request.p[5] = reinterpret_cast<uintptr_t>(pError);
  IActionHandler* pHandler = pContext->pFirstActionHandler();
  const uint32_t nStatus =
      pSource ? pHandler->SetMember(pContext, &request.header) : pHandler->GetMember(pContext, &request.header);
  UnlinkActionRequest(request.header);
  return nStatus < kActionFailed;
}

}  // namespace

bool bHasDefaultMember(const CInstance* pInstance) noexcept { return pValueClassOf(pInstance) != nullptr; }

bool bGetDefaultMember(CExecContext* pContext, CInstance* pInstance, CStackEntry* pDestination,
                       const CValueType* pExpected, CXError* pError) noexcept {
  if (CInstance::nCheckObjectValid(pInstance, kCheckForMemberAccess, nullptr, pError) != kInstanceUsable)
    return false;
  CInstanceGuard guard(pInstance);
  IComponentClass* pClass = pValueClassOf(pInstance);
  if (!pClass) {
    ReportNoDefaultMember(pInstance, pExpected, pError);
    return false;
  }
  return bAccessDefaultMember(pContext, pClass, pInstance, pDestination, nullptr, pError);
}

bool bSetDefaultMember(CExecContext* pContext, CInstance* pInstance, const CStackEntry& source,
                       CXError* pError) noexcept {
  if (CInstance::nCheckObjectValid(pInstance, kCheckForMemberAccess, nullptr, pError) != kInstanceUsable)
    return false;
  CInstanceGuard guard(pInstance);
  IComponentClass* pClass = pValueClassOf(pInstance);
  if (!pClass) {
    ReportNoDefaultMember(pInstance, nullptr, pError);
    return false;
  }
  return bAccessDefaultMember(pContext, pClass, pInstance, nullptr, &source, pError);
}

int nResolveInstanceReference(CStackEntry* pSlot, CExecContext* pContext, CXError* pError) noexcept {
  // Only a slot that holds its count of an instance stands for one.
  CInstance* pInstance = pSlot->m_nOwns ? pSlot->pGetInstance() : nullptr;
  if (!bHasDefaultMember(pInstance)) return 1;
  CStackEntry value{};
  if (!bGetDefaultMember(pContext, pInstance, &value, nullptr, pError)) {
    value.Clear(pContext);
    return 0;
  }
  pSlot->Clear(pContext);
  pSlot->Move(value);
  return 2;
}
