#include "vm/interpreter/calls/PropertyCalls.h"

#include "common/text/NameKey.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/service/ServiceClassOperations.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberTable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Option of pFindPropertyMember: the holder's class part only.
constexpr uint32_t kPropertyOwnPartOnly = 0x1;
// The accessor kind in the upper half of a method's kind word.
constexpr uint32_t kKindMask = 0xFFFF0000u;

// The class part the holder designates: its class view, else the whole
// class of its instance.
CMemberTable* pPartOf(const SObjectHolder& holder) noexcept {
  if (holder.pClassView) return static_cast<CMemberTable*>(holder.pClassView);
  CInstance* pInstance = pHeldInstance(holder);
  CClassDescription* pClass = pInstance ? pInstance->pDescription() : nullptr;
  return pClass ? &pClass->MemberTable() : nullptr;
}

// The code number of the accessor of the kind among the method and its
// overloads; false when none has that kind.
bool bAccessorCode(const CMethodEntry& method, uint32_t nKind, uint64_t* pnCodeId) noexcept {
  if ((method.nKindWord & kKindMask) == nKind) {
    *pnCodeId = method.nCodeId;
    return true;
  }
  for (const SMethodOverload& overload : method.overloads) {
    if ((overload.nKindWord & kKindMask) == nKind) {
      *pnCodeId = overload.nCodeId;
      return true;
    }
  }
  return false;
}

// The class part first, then its bases in order.
const CMethodEntry* pFindIn(CClassDescription* pClass, const char16_t* pszLookup, uint32_t nKind, bool bWithBases,
                            SPropertyMember* pOut) noexcept {
  for (const CMethodEntry* pMethod : pClass->m_methods) {
    if (pMethod->lookupName == pszLookup && bAccessorCode(*pMethod, nKind, &pOut->nCodeId)) {
      pOut->pClass = pClass;
      return pMethod;
    }
  }
  if (!bWithBases) return nullptr;
  for (const SBaseLink& link : pClass->m_bases)
    if (const CMethodEntry* pFound = pFindIn(static_cast<CClassDescription*>(link.pBase), pszLookup, nKind, true, pOut))
      return pFound;
  return nullptr;
}

// Pops what a failed call left above the depth.
void PopTo(CExecContext* p, uint32_t nDepth) noexcept {
  if (p->nStackDepth() > nDepth) p->PopN(p->nStackDepth() - nDepth);
}

// Runs the accessor with the frame of n arguments on the stack; a failure
// pops the frame.
bool bCallAccessor(CExecContext* p, const char16_t* pszName, SObjectHolder* pHolder, const SPropertyMember& member,
                   uint32_t n, bool bRead, uint32_t nFlags) noexcept {
  const uint32_t nDepth = p->nStackDepth() >= n + 2 ? p->nStackDepth() - (n + 2) : 0;
  CClassDescription* pClass = member.pClass;
  CCodeStore* pStore = pStoreOf(p);
  CCodeEntry* pCode = pStore && pClass && pClass->m_nCodeId != ~uint64_t(0)
                          ? pStore->pFindEntry(uint32_t(pClass->m_nCodeId), uint32_t(pClass->m_nCodeId >> 32),
                                               uint32_t(member.nCodeId))
                          : nullptr;
  if (!pCode) {
    PopTo(p, nDepth);
    SetVmError(&p->m_clError, bRead ? kErrPropertyReadRefused : kErrPropertyWriteRefused, pszName);
    return false;
  }
  SObjectHolder part = *pHolder;
  CMemberTable* pWhole = pPartOf(*pHolder);
  CMemberTable* pNode = pWhole ? pWhole->pFindNode(pClass) : nullptr;
  if (pNode) part.pClassView = pNode;
  const int32_t nStatus = p->CallProcedure(&part, pCode, n, bRead, nFlags);
  if (nStatus < kCallFailed) return true;
  PopTo(p, nDepth);
  return false;
}

// The operands of 54, 55 (name) and 71, 72 (qualifier and name), up to
// the flags word; false with the refusal raised when a name is no text of
// the running code.
struct SPropertyOperands {
  const char16_t* pszQualifier = nullptr;
  const char16_t* pszName = nullptr;
  uint32_t nFlags = 0;
};
bool bReadPropertyOperands(CExecContext* p, bool bQualified, SPropertyOperands* pOperands) noexcept {
  if (bQualified && !bReadOptionalTextOperand(p, &pOperands->pszQualifier)) return false;
  pOperands->pszName = ReadTextOperandOrRaise(p);
  if (!pOperands->pszName) return false;
  SkipOperand(p, 24);
  pOperands->nFlags = ReadU32(p);
  return true;
}

// Takes the current object out of the context, narrowed to the qualifier's
// class part when one is given, and finds the accessor.
const CMethodEntry* pTakeAccessor(CExecContext* p, const SPropertyOperands& operands, uint32_t nKind,
                                  SObjectHolder* pHolder, SPropertyMember* pMember) noexcept {
  *pHolder = TakeObjectHolder(p->m_CurrentObject);
  if (operands.pszQualifier && *operands.pszQualifier) {
    CMemberTable* pWhole = pPartOf(*pHolder);
    if (CMemberTable* pNode = pWhole ? pWhole->pFindNodeByName(operands.pszQualifier) : nullptr)
      pHolder->pClassView = pNode;
  }
  CNameKey key;
  key.source = operands.pszName;
  UpdateNameKey(key);
  return pFindPropertyMember(*pHolder, key, nKind, operands.nFlags & kPropertyOwnPartOnly, pMember, &p->m_clError);
}

}  // namespace

const CMethodEntry* pFindPropertyMember(const SObjectHolder& holder, const CNameKey& key, uint32_t nKind,
                                        uint32_t nOption, SPropertyMember* pOut, CXError* pError) noexcept {
  CMemberTable* pPart = pPartOf(holder);
  CClassDescription* pClass = pPart ? pPart->pDescription() : nullptr;
  const CMethodEntry* pFound =
      pClass ? pFindIn(pClass, key.key, nKind, !(nOption & kPropertyOwnPartOnly), pOut) : nullptr;
  if (!pFound) SetVmError(pError, kErrNoPropertyMember, key.source, pClass ? pClass->Name().c_str() : u"");
  return pFound;
}

bool bCallPropertyRead(CExecContext* p, const char16_t* pszName, SObjectHolder* pHolder, uint32_t,
                      const SPropertyMember& member, uint32_t nFlags) noexcept {
  const uint32_t nDepth = p->nStackDepth();
  if (p->bPushEmpty(&p->m_clError) && p->bPushInt32(0, &p->m_clError))
    return bCallAccessor(p, pszName, pHolder, member, 0, true, nFlags | kCallEmptyNeedsNoResult);
  PopTo(p, nDepth);
  return false;
}

bool bCallPropertyWrite(CExecContext* p, const char16_t* pszName, SObjectHolder* pHolder, uint32_t,
                       const SPropertyMember& member, uint32_t nFlags) noexcept {
  const uint32_t nDepth = p->nStackDepth() - 1;  // the value is the call's
  if (p->InsertSlots(1, 1) && p->bPushInt32(1, &p->m_clError))
    return bCallAccessor(p, pszName, pHolder, member, 1, false, nFlags | kPropertySetterCall);
  PopTo(p, nDepth);
  return false;
}

void ReadCurrentProperty(CExecContext* p, bool bQualified) noexcept {
  SPropertyOperands operands;
  if (!bReadPropertyOperands(p, bQualified, &operands)) return;
  const uint32_t nDepth = p->nStackDepth();
  SObjectHolder holder;
  SPropertyMember member;
  const bool bDone = pTakeAccessor(p, operands, kPropertyReadKind, &holder, &member) &&
                     bCallPropertyRead(p, operands.pszName, &holder, 0, member, operands.nFlags);
  ReleaseObjectHolder(holder, p);
  if (bDone) return;
  PopTo(p, nDepth);
  p->RaiseFatal();
}

void WriteCurrentProperty(CExecContext* p, bool bQualified) noexcept {
  SPropertyOperands operands;
  if (!bReadPropertyOperands(p, bQualified, &operands)) return;
  if (p->nStackDepth() == 0) {
    // No value to write: the code is damaged.
    SetVmError(&p->m_clError, kErrInvalidInstruction);
    p->RaiseFatal();
    return;
  }
  const uint32_t nDepth = p->nStackDepth() - 1;  // the value is the call's
  SObjectHolder holder;
  SPropertyMember member;
  const bool bDone = pTakeAccessor(p, operands, kPropertyWriteKind, &holder, &member) &&
                     bCallPropertyWrite(p, operands.pszName, &holder, 0, member, operands.nFlags);
  ReleaseObjectHolder(holder, p);
  if (bDone) return;
  PopTo(p, nDepth);
  p->RaiseFatal();
}
