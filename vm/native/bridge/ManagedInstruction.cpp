#include "vm/native/bridge/ManagedInstruction.h"

#include <cstring>
#include <initializer_list>

#include "common/errors/CXError.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/native/AutomationVariables.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/loop/OpcodeTables.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/native/bridge/ManagedBridge.h"
#include "vm/native/members/ManagedCachedCalls.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// A managed identifier: the word of a text address, then 4 bytes not read.
// Most sub-operations skip 4 more bytes after their last identifier.
const char16_t* ReadIdentifier(CExecContext* p) noexcept {
  const uint32_t nWord = ReadU32(p);
  SkipOperand(p, 4);
  return reinterpret_cast<const char16_t*>(uintptr_t(nWord));
}
const char16_t* ReadWord(CExecContext* p) noexcept { return reinterpret_cast<const char16_t*>(uintptr_t(ReadU32(p))); }

// Whether each identifier a sub-operation read is none (0) or a text of
// the running code; false with the refusal raised (1001 without
// promotion) otherwise: damaged code names an address its loading never
// wrote, and the sub-operation stops before it reads one.
bool bCodeIdentifiers(CExecContext* p, std::initializer_list<const char16_t*> identifiers) noexcept {
  for (const char16_t* psz : identifiers) {
    if (psz && !pCodeText(p, uint32_t(uintptr_t(psz)))) {
      RaiseInvalidInstruction(p);
      return false;
    }
  }
  return true;
}
bool bCodeIdentifiers(CExecContext* p, const SManagedClass& cls, const char16_t* pszMore,
                      const char16_t* pszLast = nullptr) noexcept {
  return bCodeIdentifiers(p, {cls.apszTexts[0], cls.apszTexts[1], cls.apszTexts[2], pszMore, pszLast});
}

// Three identifiers, handed to the bridge last first.
SManagedClass ReadClass(CExecContext* p) noexcept {
  const char16_t* pszFirst = ReadIdentifier(p);
  const char16_t* pszSecond = ReadIdentifier(p);
  const char16_t* pszThird = ReadIdentifier(p);
  return {{pszThird, pszSecond, pszFirst}};
}

// The started bridge; null when it cannot be started (the failure raised).
IManagedBridge* pStartedBridge(CExecContext* p) noexcept {
  if (bEnsureManagedBridge(&p->m_clError)) return pManagedBridge();
  p->RaiseFatal();
  return nullptr;
}

// Raises a bridge operation that failed on a started bridge.
void RaiseIfFailed(CExecContext* p, const IManagedBridge* pBridge, bool bDone) noexcept {
  if (pBridge && !bDone) p->RaiseFatal();
}

using ObjectMemberFn = bool (IManagedBridge::*)(ManagedHandle, const char16_t*, CStackEntry*, CExecContext*,
                                                CXError*) noexcept;
using StaticMemberFn = bool (IManagedBridge::*)(const SManagedClass&, const char16_t*, CStackEntry*, CExecContext*,
                                                CXError*) noexcept;

// The slot a member operation works on: a new empty top slot for a read,
// the top slot for a write.
CStackEntry* pMemberSlot(CExecContext* p, bool bRead) noexcept {
  if (!bRead) return &Top(p);
  CStackEntry* pSlot = p->m_pStackTop++;
  pSlot->SetEmpty();
  return pSlot;
}

// 27, 28, 31, 32: a member of the current object (a managed object, taken
// from the current-object state).
void ObjectMember(CExecContext* p, ObjectMemberFn pfnMember, bool bRead) noexcept {
  const char16_t* pszMember = ReadIdentifier(p);
  SkipOperand(p, 4);
  if (!bCodeIdentifiers(p, {pszMember})) return;
  IManagedBridge* pBridge = pStartedBridge(p);
  SObjectHolder object = TakeObjectHolder(p->m_CurrentObject);
  CStackEntry* pSlot = pMemberSlot(p, bRead);
  bool bDone = false;
  if (!pBridge) {
  } else if (!bHoldsManagedObject(object)) {
    SetVmError(&p->m_clError, kErrNoManagedObject);
  } else {
    const ManagedHandle h = ManagedHandle(reinterpret_cast<uintptr_t>(object.pObject));
    bDone = (pBridge->*pfnMember)(h, pszMember, pSlot, p, &p->m_clError);
  }
  if (!bRead) p->Pop();
  ReleaseObjectHolder(object, p);
  RaiseIfFailed(p, pBridge, bDone);
}

// 29, 30, 33, 34: a static member of the class.
void StaticMember(CExecContext* p, StaticMemberFn pfnMember, bool bRead) noexcept {
  const SManagedClass cls = ReadClass(p);
  const char16_t* pszMember = ReadIdentifier(p);
  SkipOperand(p, 4);
  if (!bCodeIdentifiers(p, cls, pszMember)) return;
  IManagedBridge* pBridge = pStartedBridge(p);
  CStackEntry* pSlot = pMemberSlot(p, bRead);
  const bool bDone = pBridge && (pBridge->*pfnMember)(cls, pszMember, pSlot, p, &p->m_clError);
  if (!bRead) p->Pop();
  RaiseIfFailed(p, pBridge, bDone);
}

// The method of a call: a name word, the argument count and the second
// name word, whose 4 unread bytes are the call site's word for the bridge.
SManagedMethod ReadMethod(CExecContext* p, const char16_t* pszName) noexcept {
  SManagedMethod method{pszName, 0, nullptr, 0};
  method.nArguments = ReadU16(p);
  method.pszSignature = ReadWord(p);
  return method;
}

// 21: a method of the current object; 22: a static method of the class.
// The mode is the first argument the call passes.
void CallMethod(CExecContext* p, bool bStatic) noexcept {
  const uint8_t nMode = ReadU8(p);
  SManagedClass cls{};
  const char16_t* pszName = nullptr;
  if (bStatic) {
    cls = ReadClass(p);
    pszName = ReadWord(p);
    SkipOperand(p, 4);
  } else {
    pszName = ReadIdentifier(p);
  }
  SManagedMethod method = ReadMethod(p, pszName);
  if (!bCodeIdentifiers(p, cls, pszName, method.pszSignature)) return;
  const bool bDone = bStatic ? CallManagedStaticMethodCached(p, cls, &method, nMode)
                             : CallManagedMethodCached(p, &method, nMode);
  SkipOperand(p, 4);
  if (!bDone) p->RaiseFatal();
}

// What a creation names: the class (then 4 bytes not read) and its
// constructor by argument count and signature (then 4 more bytes); false
// with the refusal raised when an identifier is no text of the code.
struct SCreation {
  SManagedClass cls;
  SManagedMethod constructor;
};
bool bReadCreation(CExecContext* p, SCreation* pCreation) noexcept {
  *pCreation = SCreation{ReadClass(p), {u"", 0, nullptr, 0}};
  SkipOperand(p, 4);
  pCreation->constructor.nArguments = ReadU16(p);
  pCreation->constructor.pszSignature = ReadIdentifier(p);
  SkipOperand(p, 4);
  return bCodeIdentifiers(p, pCreation->cls, pCreation->constructor.pszSignature);
}

// 37: a new object of the class, pushed as a managed object slot.
void CreateObject(CExecContext* p) noexcept {
  SCreation creation;
  if (!bReadCreation(p, &creation)) return;
  IManagedBridge* pBridge = pStartedBridge(p);
  const ManagedHandle h = pBridge ? pBridge->nCreate(creation.cls, creation.constructor, p) : 0;
  CStackEntry* pSlot = p->m_pStackTop++;
  if (h != 0) {
    pSlot->SetRaw(kVtAutomation, &h, sizeof h, 1);
  } else {
    pSlot->SetEmpty();
  }
  RaiseIfFailed(p, pBridge, h != 0);
}

// Local or global variable i when it keeps managed objects; null with the
// error set.
CVariable* pManagedVariable(CExecContext* p, bool bGlobal, uint16_t i) noexcept {
  CVariable* pVariable = bGlobal ? p->pGetGlobalVariable(i) : p->m_pCodeInstance->pLocalOrNull(i);
  if (pVariable && bKeepsObjectHandles(*pVariable)) return pVariable;
  if (!p->m_clError.bIsError()) SetVmError(&p->m_clError, kErrInvalidInstruction);
  return nullptr;
}

// 35, 36: a new object of the class, its handle stored into the local or
// global variable the index names (which owns it from then on). A failed
// creation leaves the variable as it was; a handle that cannot be stored
// is given back.
void CreateObjectInto(CExecContext* p, bool bGlobal) noexcept {
  SCreation creation;
  if (!bReadCreation(p, &creation)) return;
  const uint16_t i = ReadU16(p);
  IManagedBridge* pBridge = pStartedBridge(p);
  if (!pBridge) return;
  CVariable* pVariable = pManagedVariable(p, bGlobal, i);
  const ManagedHandle h = pVariable ? pBridge->nCreate(creation.cls, creation.constructor, p) : 0;
  if (h != 0 && bStoreObjectHandle(p, *pVariable, reinterpret_cast<void*>(uintptr_t(h)))) return;
  if (h != 0) pBridge->Release(h);
  p->RaiseFatal();
}

// The variable the holder slot refers to (a variable reference or a
// value-object slot), taken off the top without clearing; null for a slot
// of another kind, which is cleared, or on an empty stack.
IVariable* pTakeHolder(CExecContext* p, bool* pbOwned) noexcept {
  *pbOwned = false;
  if (p->nStackDepth() == 0) return nullptr;
  CStackEntry& slot = *--p->m_pStackTop;
  const uint16_t nKind = slot.nKind();
  *pbOwned = slot.m_nOwns != 0;
  if (nKind != kSlotVariableRef && nKind != kSlotValueObject) {
    if (*pbOwned) slot.Clear(p);
    slot.SetEmpty();
    *pbOwned = false;
    return nullptr;
  }
  auto* pHeld = static_cast<IVariable*>(slot.pPointer());
  slot.SetEmpty();
  return pHeld;
}

// 5: a new object of the class, its handle written in place into the
// storage of the variable that the holder on top refers to, when that
// variable keeps object handles (what it held is given back). The holder is
// given back in every case.
void CreateObjectIntoHolder(CExecContext* p) noexcept {
  SCreation creation;
  if (!bReadCreation(p, &creation)) return;
  bool bOwned = false;
  IVariable* pHeld = pTakeHolder(p, &bOwned);
  auto* pVariable = dynamic_cast<CVariable*>(pHeld);
  if (IManagedBridge* pBridge = pStartedBridge(p)) {
    const bool bHolds = pVariable && bKeepsObjectHandles(*pVariable);
    if (!bHolds) SetVmError(&p->m_clError, kErrInvalidInstruction);
    const ManagedHandle h = bHolds ? pBridge->nCreate(creation.cls, creation.constructor, p) : 0;
    const bool bDone = h != 0 && bReplaceObjectHandle(p, *pVariable, reinterpret_cast<void*>(uintptr_t(h)));
    if (h != 0 && !bDone) pBridge->Release(h);
    if (!bDone) p->RaiseFatal();
  }
  if (pHeld && bOwned) pHeld->Release();
}

// 57 (the call by name): its operand is read and the code is taken as
// newer than this machine.
void NotRunHere(CExecContext* p) noexcept {
  SkipOperand(p, 8);
  RaiseNewFeature(p, kPlaceManagedSubOperation);
}

void RaiseVmError(CExecContext* p, uint32_t nError) noexcept {
  SetVmError(&p->m_clError, nError);
  p->RaiseFatal();
}

bool bStackEndReached(CExecContext* p) noexcept {
  if (p->bCheckStackEnd(nullptr)) return false;
  SetVmError(&p->m_clError, kErrStackExhausted);
  AddSourceLine(&p->m_clError, u"InstructionVersion8", kManagedInstructionLine);
  return p->RaiseFatal() == 0;
}

}  // namespace

KP_OPCODE_CALL void OpManaged(CExecContext* p) noexcept {
  if (bStackEndReached(p)) return;
  const uint8_t nSub = ReadU8(p);
  switch (nSub) {
    case 21: return CallMethod(p, false);
    case 22: return CallMethod(p, true);
    case 27: return ObjectMember(p, &IManagedBridge::bSetField, false);
    case 28: return ObjectMember(p, &IManagedBridge::bGetField, true);
    case 29: return StaticMember(p, &IManagedBridge::bSetStaticField, false);
    case 30: return StaticMember(p, &IManagedBridge::bGetStaticField, true);
    case 31: return ObjectMember(p, &IManagedBridge::bSetProperty, false);
    case 32: return ObjectMember(p, &IManagedBridge::bGetProperty, true);
    case 33: return StaticMember(p, &IManagedBridge::bSetStaticProperty, false);
    case 34: return StaticMember(p, &IManagedBridge::bGetStaticProperty, true);
    case 35: return CreateObjectInto(p, false);
    case 36: return CreateObjectInto(p, true);
    case 37: return CreateObject(p);
    case 5: return CreateObjectIntoHolder(p);
    case 57: return NotRunHere(p);
    default: break;
  }
  if (nSub >= 38 && nSub <= 54) return RaiseVmError(p, kErrManagedSubOperationRetired);
  if (nSub <= 26) return RaiseVmError(p, kErrManagedSubOperationUnknown);
  RaiseNewFeature(p, kPlaceManagedSubOperation);
}

namespace {
__attribute__((constructor)) void InstallManagedInstruction() { InstallManagedInstructionHandler(OpManaged); }
}  // namespace
