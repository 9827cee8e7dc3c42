// Members of the object on top by member number: one number, or a table of
// numbers by object kind of which the entry for the object's kind is taken.
// The top is replaced by the member; a failure raises.
#include <cstring>

#include "common/errors/CXError.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/InstanceMemberIndex.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kErrNoMember = 1056;
constexpr uint32_t kErrNoMemberObject = 1096;
// The kind of a variable, and the two numbers that name the argument
// members of a variable that is an argument of the running procedure.
constexpr int32_t kVariableAccessKind = 2;
constexpr int32_t kArgumentMember = 25;
constexpr int32_t kArgumentMemberEx = 27;
constexpr uint32_t kKindEntryBytes = 6;

bool bIsArgumentMember(int32_t nKind, int32_t nMember) noexcept {
  return nKind == kVariableAccessKind && (nMember == kArgumentMember || nMember == kArgumentMemberEx);
}

// The member the object's lookup gives for the number; null with the
// error set.
IVariable* pMemberOf(IVariable* pObject, int32_t nMember, CXError* pError) noexcept {
  IVariable* pMember = pObject->pGetProperty(nMember, pError);
  if (!pMember && !pError->bIsError()) SetVmError(pError, kErrNoMember);
  return pMember;
}

// The object's reference goes with it: the top's word 0 holds the member.
void ReplaceObject(CStackEntry& top, IVariable* pObject, IVariable* pMember) noexcept {
  top.Put<IVariable*>(pMember);
  pObject->Release();
}

// A class instance's member becomes a member reference that holds the
// instance; the instance's slot is given back.
void InstanceMemberByNumber(CExecContext* p, CInstance* pInstance, uint16_t nMember) noexcept {
  CInstanceMemberRef* pReference = pInstanceMemberReference(pInstance, nMember, p, &p->m_clError);
  if (!pReference) {
    if (!p->m_clError.bIsError()) SetVmError(&p->m_clError, kErrNoMemberObject);
    p->RaiseError(&p->m_clError);
    return;
  }
  CStackEntry& top = Top(p);
  top.Clear(p);
  IVariable* pMember = pReference;
  top.SetRaw(kSlotValueObject, &pMember, sizeof pMember, 1);
}

}  // namespace

void OpMemberByNumber(CExecContext* p) noexcept {
  const uint16_t nMember = ReadU16(p);
  CStackEntry& top = Top(p);
  if (CInstance* pInstance = top.nKind() == kVtClassInstance ? pEntryInstance(top) : nullptr) {
    InstanceMemberByNumber(p, pInstance, nMember);
    return;
  }
  IVariable* pObject = top.pValueObjectOrNull();
  if (!pObject) {
    SetVmError(&p->m_clError, kErrNoMember, uint32_t(top.nKind()));
    p->RaiseFatal();
    return;
  }
  // No service gives the argument members of a variable here: they are
  // always missing.
  IVariable* pMember = nullptr;
  if (bIsArgumentMember(pObject->nGetAccessKind(), nMember))
    SetVmError(&p->m_clError, kErrNoMember);
  else
    pMember = pMemberOf(pObject, nMember, &p->m_clError);
  if (!pMember) {
    p->RaiseFatal();
    return;
  }
  ReplaceObject(top, pObject, pMember);
}

// k entries {object kind, member number, two ignored bytes}: the first that
// gives a member, or the first of the object's kind, decides; the code
// goes on after the whole table.
void OpMemberByKind(CExecContext* p) noexcept {
  const uint8_t nEntries = ReadU8(p);
  const uint8_t* pEntry = pTakeInlineBytes(p, uint32_t(nEntries) * kKindEntryBytes);
  if (!pEntry) {
    RaiseInvalidInstruction(p);
    return;
  }
  CStackEntry& top = Top(p);
  IVariable* pObject = top.pValueObjectOrNull();
  const int32_t nKind = pObject ? pObject->nGetAccessKind() : -1;
  for (uint8_t i = 0; pObject && i < nEntries; ++i, pEntry += kKindEntryBytes) {
    uint16_t anEntry[2];
    std::memcpy(anEntry, pEntry, sizeof anEntry);
    const int32_t nEntryKind = anEntry[0];
    const int32_t nMember = anEntry[1];
    // An argument member's entry is passed over: it is always missing.
    if (bIsArgumentMember(nEntryKind, nMember) || nEntryKind != nKind) continue;
    IVariable* pMember = pMemberOf(pObject, nMember, &p->m_clError);
    if (!pMember) {
      p->RaiseFatal();
      return;
    }
    return ReplaceObject(top, pObject, pMember);
  }
  p->Pop();
  SetVmError(&p->m_clError, kErrNoMember);
  p->RaiseFatal();
}
