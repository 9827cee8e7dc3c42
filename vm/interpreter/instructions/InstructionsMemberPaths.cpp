// A member of the object on top through a compiled member path: the
// member's name and, in the code, a table of n 16-bit property numbers by
// storage kind. The top is replaced by a value object holding the member.
#include "common/errors/CXError.h"
#include "vm/interpreter/slots/HeldValueObject.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/variables/model/MemberDescriptor.h"
#include "vm/variables/model/TemporaryVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kErrNoObject = 3301;

// The member of a plain value (a class instance by value among them): read
// from a temporary variable over a copy of the value, and given as a new
// value object holding what was read. Null with the error set.
IVariable* pValueMember(const CStackEntry& slot, const SMemberDescriptor& member, CExecContext* p) noexcept {
  CStackEntry value, read;
  value.SetEmpty();
  read.SetEmpty();
  value.Duplicate(slot);
  const bool bRead = bOnTemporaryVariable(value, [&](CVariable* pTemporary) {
    IVariable* pMember = pTemporary->pGetMemberByDescriptor(&member, p, &p->m_clError);
    if (!pMember) return false;
    const bool bOk = pMember->bGetPropriete(&read, p, &p->m_clError, 0);
    pMember->Release();
    return bOk;
  });
  value.Clear(p);
  IVariable* pHeld = bRead ? CHeldValueObject::pNew(read) : nullptr;
  read.Clear(p);
  if (bRead && !pHeld) SetVmError(&p->m_clError, kErrNoMemory);
  return pHeld;
}

// The member of the slot's object (one reference), null with the error
// set: a variable, a variable's reference or an instance slot asks its
// object, a value object itself; any other slot's member is read from its
// value.
IVariable* pSlotMember(const CStackEntry& slot, const SMemberDescriptor& member, CExecContext* p) noexcept {
  const uint16_t nKind = slot.nKind();
  IVariable* pObject = nullptr;
  if (nKind == kSlotVariable || nKind == kSlotVariableRef || nKind == kSlotValueObject)
    pObject = static_cast<IVariable*>(slot.pPointer());
  else if (nKind == kSlotInstanceReference)
    pObject = pEntryInstance(slot);
  else
    return pValueMember(slot, member, p);
  if (!pObject) {
    SetVmError(&p->m_clError, kErrNoObject);
    return nullptr;
  }
  return pObject->pGetMemberByDescriptor(&member, p, &p->m_clError);
}

}  // namespace

void OpMemberPath(CExecContext* p) noexcept {
  const char16_t* pszName = ReadTextOperandOrRaise(p);
  if (!pszName) return;
  const uint8_t nCount = ReadU8(p);
  const SMemberDescriptor member{pszName, pTakeInlineBytes(p, uint32_t(nCount) * 2), nCount};
  if (!member.pKindTable) {
    RaiseInvalidInstruction(p);
    return;
  }
  IVariable* pMember = pSlotMember(Top(p), member, p);
  if (!pMember) {
    p->RaiseFatal();
    return;
  }
  CStackEntry& top = Top(p);
  top.Clear(p);
  top.SetRaw(kSlotValueObject, &pMember, sizeof pMember, 1);
}
