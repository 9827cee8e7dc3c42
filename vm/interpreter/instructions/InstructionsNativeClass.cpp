// Opcode 106 of the version-7 and version-8 tables: the instruction of
// native classes. A sub-operation byte follows the opcode; the creation of
// instances, member access through the current object and the indexed
// access through interface members forward to their services, which raise
// their own failures; the calls (static methods, element methods, the
// call operator) are raised here with promotion. Before any sub-operation
// the timing filter is put in front of the context's chain when the
// project asks for it.
#include <new>

#include "vm/interpreter/instances/ClassIdentities.h"
#include "vm/interpreter/members/CurrentObjectMembers.h"
#include "vm/interpreter/instances/FactoryObjects.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/instances/InstanceCreation.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/native/NativeObjectCalls.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/slots/TypeObjects.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Sub-operations of the native-class instruction.
enum : uint8_t {
  kSubNewInstanceIntoGlobal = 0,
  kSubNewInstanceIntoGlobalWith = 18,
  kSubNewInstanceIntoLocal = 1,
  kSubNewInstanceIntoLocalWith = 19,
  kSubNewInstanceIntoReference = 10,
  kSubNewInstanceIntoReferenceWith = 21,
  kSubPushNewInstance = 2,
  kSubPushNewInstanceWith = 20,
  kSubPushFromFactory = 12,
  kSubPushClassType = 11,
  kSubCallStaticMethod = 6,
  kSubElementMethodOfCurrent = 5,
  kSubElementMethodOfSlot = 7,
  kSubMemberValue = 3,
  kSubCallAsFunction = 13,
  kSubAssignMember = 4,
  kSubMemberReference = 8,
  kSubInterfaceMember = 9,
  kSubIndexedReadCurrent = 14,
  kSubIndexedRead = 15,
  kSubIndexedWriteCurrent = 16,
  kSubIndexedWrite = 17,
};

// The new-feature place of a sub-operation this engine does not know.
constexpr uint32_t kReasonUnknownSubOperation = 20;
// Bit of the call flags: the result slot stays on the stack.
constexpr uint32_t kCallKeepsResult = 0x2;

// Pops the count slot (without clearing it: it holds a plain integer); -1
// with the invalid-instruction error when the running code's own slots do
// not hold it, that many arguments and a result slot below them (nothing
// is popped when they do not hold the count).
int32_t nPopArgumentCount(CExecContext* p) noexcept {
  const int32_t n = p->bRunHolds(1) ? (--p->m_pStackTop)->Get<int32_t>() : -1;
  if (n >= 0 && uint32_t(n) < p->nRunSlots()) return n;
  SetVmError(&p->m_clError, kErrInvalidInstruction);
  return -1;
}

// Sub-operation 13: the current object called as a function.
void CallCurrentObject(CExecContext* p) noexcept {
  const uint32_t nClassId = ReadU32(p);
  SkipOperand(p, 4);
  const uint32_t nCallFlags = ReadU32(p);
  SkipOperand(p, 1);
  SObjectHolder object = TakeObjectHolder(p->m_CurrentObject);
  const int32_t n = nPopArgumentCount(p);
  auto* pInstance =
      object.nKind == kHolderInstanceReference ? static_cast<CInstance*>(object.pObject) : nullptr;
  const bool bDone = n >= 0 && bCallAsFunction(p, pInstance, nClassId, n, nCallFlags);
  ReleaseObjectHolder(object, p);
  if (n >= 0) p->PopN(uint32_t(n) + ((nCallFlags & kCallKeepsResult) ? 0 : 1));
  if (!bDone) p->RaiseFatal();
}

// Sub-operations 2 and 20: a new instance of the class the identity names,
// by the given constructor or (2) by the one the arguments choose.
void PushNewInstance(CExecContext* p, bool bWithSelector) noexcept {
  const uint32_t nClassId = ReadU32(p);
  SkipOperand(p, 4);
  const uint32_t nSelector = bWithSelector ? ReadU8(p) : kConstructorByArguments;
  const int32_t n = nPopArgumentCount(p);
  if (n < 0) {
    p->RaiseFatal();
    return;
  }
  nPushNewInstance(p, nClassId, nSelector, uint32_t(n));
}

// Sub-operations 1 and 19: a new instance into a local variable.
void NewInstanceIntoLocal(CExecContext* p, bool bWithSelector) noexcept {
  const uint32_t nSelector = bWithSelector ? ReadU8(p) : kConstructorByArguments;
  const uint16_t nLocal = ReadU16(p);
  CRunningCode* pCode = p->m_pCodeInstance;
  CVariable* pVariable = pCode->pLocalOrNull(nLocal);
  const int32_t n = nPopArgumentCount(p);
  if (n < 0) {
    p->RaiseFatal();
    return;
  }
  nNewInstanceInto(p, pVariable, nSelector, uint32_t(n));
}

// Sub-operation 11: the type of instances of the class the identity names,
// pushed as a type object; an identity no class is registered under is
// raised (3309).
void PushClassType(CExecContext* p) noexcept {
  const uint32_t nClassId = ReadU32(p);
  SkipOperand(p, 4);
  CClassDescription* pClass = pClassByIdentity(nClassId, &p->m_clError);
  auto* pObject = pClass ? new (std::nothrow) CTypeObject : nullptr;
  if (pClass && !pObject) SetVmError(&p->m_clError, kErrNoMemory);
  if (!pObject) {
    p->RaiseFatal();
    return;
  }
  pObject->Type() = CValueType(kVtClassInstance, 0);
  pObject->Type().SetDescription(pClass);
  SetTypeObject(p->m_pStackTop++, pObject);
  if (!p->bCheckStackEnd(&p->m_clError)) p->RaiseFatal();
}

// Sub-operations 0 and 18: a new instance into a global variable, whose
// storage is first built anew (preparation mode 2).
void NewInstanceIntoGlobal(CExecContext* p, bool bWithSelector) noexcept {
  constexpr uint32_t kRebuildStorage = 2;
  const uint32_t nSelector = bWithSelector ? ReadU8(p) : kConstructorByArguments;
  const uint16_t nGlobal = ReadU16(p);
  const int32_t n = nPopArgumentCount(p);
  CVariable* pVariable = n >= 0 ? p->pGetGlobalVariable(nGlobal, kRebuildStorage) : nullptr;
  if (!pVariable) {
    p->RaiseFatal();
    return;
  }
  nNewInstanceInto(p, pVariable, nSelector, uint32_t(n));
}

// Sub-operations 10 and 21: a new instance into the variable the top slot
// refers to (the count below it); the reference is released.
void NewInstanceIntoReference(CExecContext* p, bool bWithSelector) noexcept {
  if (p->nRunSlots() < 2) {
    SetVmError(&p->m_clError, kErrInvalidInstruction);
    p->RaiseFatal();
    return;
  }
  CStackEntry reference = *--p->m_pStackTop;
  p->m_pStackTop->SetEmpty();
  const uint32_t nSelector = bWithSelector ? ReadU8(p) : kConstructorByArguments;
  auto* pVariable = dynamic_cast<CVariable*>(reference.pReferencedObjectOrNull());
  const int32_t n = nPopArgumentCount(p);
  if (n >= 0)
    nNewInstanceInto(p, pVariable, nSelector, uint32_t(n));
  else
    p->RaiseFatal();
  if (reference.m_nOwns) reference.Clear(p);
}

// Sub-operations 5 (on the current object) and 7 (on the object of the
// slot below the arguments): a component element called as a method.
void CallElementMethod(CExecContext* p, bool bOnCurrentObject) noexcept {
  const uint32_t nClassId = ReadU32(p);
  SkipOperand(p, 4);
  const uint32_t nComponent = ReadU8(p);
  const uint32_t nElement = ReadU16(p);
  const uint32_t nSyntax = ReadU8(p);
  const uint32_t nCallFlags = ReadU32(p);
  SObjectHolder object{};
  if (bOnCurrentObject) object = TakeObjectHolder(p->m_CurrentObject);
  const int32_t n = nPopArgumentCount(p);
  CInstance* pInstance = nullptr;
  if (bOnCurrentObject && object.nKind == kHolderInstanceReference)
    pInstance = static_cast<CInstance*>(object.pObject);
  else if (!bOnCurrentObject && n >= 0)
    pInstance = Top(p, uint32_t(n)).pGetInstance();
  const bool bDone =
      n >= 0 && bCallNativeMethodByElement(p, pInstance, nClassId, nComponent, nElement, nSyntax, n, nCallFlags);
  if (bOnCurrentObject) ReleaseObjectHolder(object, p);
  if (!bDone && !bOnCurrentObject) {
    p->RaiseFatal();
    return;
  }
  if (n >= 0) p->PopN(uint32_t(n) + ((nCallFlags & kCallKeepsResult) ? 0 : 1));
  if (!bDone) p->RaiseFatal();
}

// Sub-operation 6: a static method; the service reads its own operands.
void CallStaticMethod(CExecContext* p) noexcept {
  const int32_t n = nPopArgumentCount(p);
  if (n < 0 || !bCallStaticMethod(p, uint32_t(n))) p->RaiseFatal();
}

void IndexedRead(CExecContext* p, bool bFromCurrentObject) noexcept {
  const uint16_t nMember = ReadU16(p);
  const uint16_t nOption = ReadU16(p);
  nGetIndexed2(p, nMember, nOption, bFromCurrentObject);
}

void IndexedWrite(CExecContext* p, bool bFromCurrentObject) noexcept {
  const uint16_t nMember = ReadU16(p);
  const uint16_t nOption = ReadU16(p);
  const uint32_t nValueType = ReadU32(p);
  nSetIndexed2(p, nMember, nOption, uint16_t(nValueType), bFromCurrentObject);
}

}  // namespace

void OpNativeClass(CExecContext* p) noexcept {
  if (!p->bCheckStackEnd(&p->m_clError)) {
    p->RaiseFatal();
    return;
  }
  p->EnsureActionFilter();
  const uint8_t nSub = ReadU8(p);
  switch (nSub) {
    case kSubMemberValue: nPushMemberValue(p, ReadU16(p)); return;
    case kSubAssignMember: nAssignMember(p, ReadU16(p)); return;
    case kSubMemberReference: nPushMemberReference(p, ReadU16(p)); return;
    case kSubInterfaceMember: nPushInterfaceMember(p, ReadU16(p)); return;
    case kSubIndexedReadCurrent: IndexedRead(p, true); return;
    case kSubIndexedRead: IndexedRead(p, false); return;
    case kSubIndexedWriteCurrent: IndexedWrite(p, true); return;
    case kSubIndexedWrite: IndexedWrite(p, false); return;
    case kSubCallAsFunction: CallCurrentObject(p); return;
    case kSubPushNewInstance: PushNewInstance(p, false); return;
    case kSubCallStaticMethod: CallStaticMethod(p); return;
    case kSubElementMethodOfCurrent: CallElementMethod(p, true); return;
    case kSubElementMethodOfSlot: CallElementMethod(p, false); return;
    case kSubNewInstanceIntoGlobal: NewInstanceIntoGlobal(p, false); return;
    case kSubNewInstanceIntoGlobalWith: NewInstanceIntoGlobal(p, true); return;
    case kSubNewInstanceIntoLocal: NewInstanceIntoLocal(p, false); return;
    case kSubNewInstanceIntoLocalWith: NewInstanceIntoLocal(p, true); return;
    case kSubNewInstanceIntoReference: NewInstanceIntoReference(p, false); return;
    case kSubNewInstanceIntoReferenceWith: NewInstanceIntoReference(p, true); return;
    case kSubPushNewInstanceWith: PushNewInstance(p, true); return;
    case kSubPushFromFactory: PushFromFactoryOperands(p); return;
    case kSubPushClassType: PushClassType(p); return;
    default:
      RaiseNewFeature(p, kReasonUnknownSubOperation);
      return;
  }
}
