/*
 * Binds a member name to an automation object's handle, so that reading or writing the member
 * later needs only the accessor. Each accessor holds its own duplicate of the handle from pNew
 * until its destructor. Reads and writes look up the installed bridge at every call and fail with
 * an automation error when there is none.
 */
#include "vm/Source/AutomationMemberAccessor.h"

#include <new>
#include <utility>

#include "common/errors/CXError.h"
#include "vm/types/classes/AutomationHandles.h"
#include "vm/types/memberaccess/LateBoundMembers.h"
#include "vm/variables/model/CallTarget.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

// The bridge's member access, or null with the automation error set.
IAutomationMembers* pMembersOrError(CXError* pError) noexcept {
  IAutomationMembers* pMembers = pAutomationMembers();
  if (!pMembers) SetVmError(pError, kErrNoAutomationObject, u"");
  return pMembers;
}

}  // namespace

// Answers null for a null handle, a missing bridge, a failed duplication or lack of memory; a null
// name becomes an empty one. The caller's own handle is left to the caller.
CAutomationMemberAccessor* CAutomationMemberAccessor::pNew(void* pHandle, const char16_t* pszName) noexcept {
  IAutomationHandles* pBridge = pAutomationHandles();
  void* pCopy = pHandle && pBridge ? pBridge->pDuplicate(pHandle) : nullptr;
  if (!pCopy) return nullptr;
  // The nothrow new covers only the accessor's memory; building the name string can still throw,
  // and this function is noexcept. Both failures end at the release below, as no accessor has
  // taken over the copy.
  try {
    auto* pAccessor = new (std::nothrow) CAutomationMemberAccessor(pCopy, pszName ? pszName : u"");
    if (pAccessor) return pAccessor;
  } catch (...) {
  }
  pBridge->ReleaseHandle(pCopy);
  return nullptr;
}

// Takes over pHandle without duplicating it, so the caller must pass a handle it owns.
CAutomationMemberAccessor::CAutomationMemberAccessor(void* pHandle, std::u16string name) noexcept
    : m_pHandle(pHandle), m_name(std::move(name)) {}

CAutomationMemberAccessor::~CAutomationMemberAccessor() {
  if (IAutomationHandles* pBridge = pAutomationHandles()) pBridge->ReleaseHandle(m_pHandle);
}

bool CAutomationMemberAccessor::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError,
                                              uint32_t) noexcept {
  IAutomationMembers* pMembers = pMembersOrError(pError);
  return pMembers && pMembers->bGetMember(m_pHandle, m_name.c_str(), pOut, pContext, pError);
}

bool CAutomationMemberAccessor::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                                              uint32_t) noexcept {
  IAutomationMembers* pMembers = pMembersOrError(pError);
  return pMembers && pMembers->bSetMember(m_pHandle, m_name.c_str(), source, pContext, pError);
}
