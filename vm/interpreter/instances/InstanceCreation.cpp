/*
 * Makes, copies and resets class instances, with one path for native classes and one for compiled
 * ones. The stack forms go through pNewInstance, which picks the path, runs the constructor on the
 * arguments lying on the stack and then clears them; its callers push the result or store it in a
 * variable, drop their own count and raise errors. Cloning and copying work under instance locks
 * and leave classes that hold values to their own copy methods. Native constructors and resets
 * report through m_clError3, which is emptied after each call.
 */
#include "vm/interpreter/instances/InstanceCreation.h"

#include <array>

#include "vm/interpreter/instances/ClassIdentities.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/native/NativeObjectCalls.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/procedures/OverloadResolution.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/DescriptionNames.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/dictionary/ElementRecords.h"
#include "vm/types/instances/InstanceCopy.h"
#include "vm/types/instances/InstanceLock.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/instances/ValueHoldingClass.h"
#include "vm/variables/model/DeclaredInstance.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The constructor number that compiled classes choose at run time.
constexpr int32_t kCompiledConstructorAtRunTime = -1;
// The base index of the object's own class.
constexpr int32_t kOwnClass = -1;

// The native constructor chosen for the n arguments below the top, or
// kSyntaxChoose with 1037 in m_clError.
uint32_t nChooseConstructor(CExecContext* p, CClassDescription* pClass, INativeClassCalls& calls,
                            uint32_t nArgCount) noexcept {
  SSyntaxChoice choice{nullptr, uint32_t(pClass->m_nOwnerComponent), calls.nConstructorCount(),
                       calls.pConstructors(), nArgCount, kSyntaxChoose};
  // A choice still at its starting value counts as no fit, because pNewInstance takes
  // kSyntaxChoose as the sign of failure.
  if (ChooseElementSyntax(p, choice) == kNoSyntaxFits || choice.nChosen == kSyntaxChoose) {
    ReportNoProcedureOverload(p, pszDescriptionName(pClass));
    return kSyntaxChoose;
  }
  return choice.nChosen;
}

// Calls native constructor nIndex with the n arguments below the top and
// hands its object to a new instance; null with the error in m_clError.
CInstance* pConstructNative(CExecContext* p, CClassDescription* pClass, INativeClassCalls& calls, uint32_t nIndex,
                            uint32_t nArgCount) noexcept {
  // The index can come straight from the caller, so its range is tested first, before the table is
  // read with it, then the handler and the argument count.
  if (nIndex >= calls.nConstructorCount() || !calls.pConstructors()[nIndex].handler ||
      !bArgumentCountFits(calls.pConstructors()[nIndex], int32_t(nArgCount))) {
    ReportNoProcedureOverload(p, pszDescriptionName(pClass));
    return nullptr;
  }
  const SOverloadEntry& constructor = calls.pConstructors()[nIndex];
  // The instance first: the native object is made only when it has a home.
  CInstance* pInstance = CInstance::pCreate(pClass, p, pszDescriptionName(pClass), &p->m_clError);
  if (!pInstance) return nullptr;
  std::array<void*, kArgumentBlockSize> apArguments{};
  void* pObject = nullptr;
  // With 2 arguments they start at top - 2, and the frame gets top - 3, the slot below them. If
  // preparing fails, the constructor is not called and pObject stays null, which leads to the
  // release at the end.
  if (p->PrepareElementArguments(p->m_pStackTop - nArgCount, constructor, uint32_t(pClass->m_nOwnerComponent),
                                 apArguments.data(), 0)) {
    SNativeCallFrame frame{p, int32_t(nArgCount), p->m_pStackTop - nArgCount - 1, nullptr};
    pObject = reinterpret_cast<NativeConstructorFn>(constructor.handler)(apArguments.data(), &frame, &p->m_clError3);
    p->ReleaseCallTemporaries();
    // A null object is what marks failure here, so the error moves to m_clError only then; the
    // reset empties m_clError3 for the next native call.
    if (!pObject) p->m_clError.CopyFrom(p->m_clError3);
    p->m_clError3.Reset();
  }
  if (pObject && calls.bAdoptNativeObject(pInstance, pObject)) return pInstance;
  if (pObject) SetVmError(&p->m_clError, kErrClassNotInstantiable, pszDescriptionName(pClass));
  CInstance::Release(pInstance, 0, nullptr, p);
  return nullptr;
}

// A new instance of a compiled class whose constructor (by number, -1 by
// the arguments) runs with the n arguments below the top.
CInstance* pConstructCompiled(CExecContext* p, CClassDescription* pClass, int32_t nConstructor,
                              uint32_t nArgCount) noexcept {
  CInstance* pInstance = CInstance::pCreate(pClass, p, pszDescriptionName(pClass), &p->m_clError);
  if (!pInstance) return nullptr;
  // A class without a constructor is done at this point; arguments given to it are left for
  // pNewInstance to pop.
  if (!pClass->m_pConstructor) return pInstance;
  // Taken above the arguments and before their count is pushed, so that a failed call can be
  // unwound to here without touching the arguments.
  const uint32_t nDepth = p->nStackDepth();
  SObjectHolder holder;
  MakeClassInstanceRecord(&holder, pInstance);
  if (p->bPushInt32(int32_t(nArgCount), &p->m_clError) && p->CallMethodByNumber(&holder, kOwnClass, nConstructor))
    return pInstance;
  if (p->nStackDepth() > nDepth) p->PopN(p->nStackDepth() - nDepth);
  // Its constructor failed: the instance is destroyed as any other (its
  // destructor runs unless it is already going).
  CInstance::Release(pInstance, 0, nullptr, p);
  return nullptr;
}

}  // namespace

// The record gets the bare pointer and no count is added here, so the caller must hold the
// instance while the record is in use. A null instance, or one without a description, gives an
// empty record.
void MakeClassInstanceRecord(SObjectHolder* pRecord, CInstance* pInstance) noexcept {
  CClassDescription* pClass = pInstance ? pInstance->pDescription() : nullptr;
  *pRecord = pClass ? SObjectHolder{kHolderClassInstance, pInstance, nullptr, &pClass->MemberTable()}
                    : SObjectHolder{0, nullptr, nullptr, nullptr};
}

// Goes no further than pCreate: unlike pNewInstance, it calls no constructor and does not touch
// the stack, which lets pCloneInstance use it for a blank target.
CInstance* pNewDefaultInstance(CExecContext* pContext, CClassDescription* pClass, CXError* pError) noexcept {
  if (!pClass) {
    SetVmError(pError, kErrNoDescription, u"");
    return nullptr;
  }
  return CInstance::pCreate(pClass, pContext, pClass->Name().c_str(), pError);
}

// Returns an instance whose one count is the caller's, or null with the error set but not raised.
CInstance* pNewInstance(CExecContext* p, CClassDescription* pClass, uint32_t nIndex, uint32_t nArgCount) noexcept {
  if (!pClass) {
    SetVmError(&p->m_clError, kErrNoDescription, u"");
    return nullptr;
  }
  INativeClassCalls* pCalls = pNativeCallsOfClass(pClass);
  if (pCalls && !pCalls->bInstantiable()) {
    SetVmError(&p->m_clError, kErrClassNotInstantiable, pszDescriptionName(pClass));
    return nullptr;
  }
  // One slot more than the arguments is needed: 2 arguments require a depth of 3. Comparing this
  // way also avoids the wrap to 0 that nArgCount + 1 would have for the largest count.
  if (nArgCount >= p->nStackDepth()) {
    SetVmError(&p->m_clError, kErrInvalidInstruction);
    return nullptr;
  }
  // The slot just below the arguments goes with them.
  const uint32_t nBase = p->nStackDepth() - nArgCount - 1;
  // At depth 5 with 2 arguments nBase is 2, so three slots are to go.
  CInstance* pInstance = nullptr;
  if (pCalls) {
    if (nIndex == kConstructorByArguments) nIndex = nChooseConstructor(p, pClass, *pCalls, nArgCount);
    if (nIndex == kSyntaxChoose) return nullptr;
    pInstance = pConstructNative(p, pClass, *pCalls, nIndex, nArgCount);
  } else {
    // Compiled classes mark the choice by arguments with -1, so the marker is translated; other
    // numbers pass unchanged.
    const int32_t nConstructor = nIndex == kConstructorByArguments ? kCompiledConstructorAtRunTime : int32_t(nIndex);
    pInstance = pConstructCompiled(p, pClass, nConstructor, nArgCount);
  }
  // A constructor call may have taken slots off already, so just what remains above nBase is
  // popped; the test also keeps the unsigned difference from wrapping.
  if (p->nStackDepth() > nBase) p->PopN(p->nStackDepth() - nBase);
  return pInstance;
}

// The arguments and the slot below them are gone before the push, so the object lands where that
// slot was: depth 5 with 2 arguments ends at 3.
int nPushNewInstance(CExecContext* p, uint32_t nClassId, uint32_t nIndex, uint32_t nArgCount) noexcept {
  CClassDescription* pClass = pClassByIdentity(nClassId, &p->m_clError);
  CInstance* pInstance = pClass ? pNewInstance(p, pClass, nIndex, nArgCount) : nullptr;
  if (!pInstance) return p->RaiseError(&p->m_clError);
  const bool bPushed = p->bPushEmpty(&p->m_clError);
  if (bPushed) p->m_pStackTop[-1].SetObject(pInstance);
  CInstance::Release(pInstance, 0, nullptr, p);
  return bPushed ? 1 : p->RaiseError(&p->m_clError);
}

int nNewInstanceInto(CExecContext* p, CVariable* pVariable, uint32_t nIndex, uint32_t nArgCount) noexcept {
  const CValueType* pType = pVariable ? pVariable->pGetValueTypeRecord() : nullptr;
  void* pStorage = pVariable ? pVariable->pGetData() : nullptr;
  // The class comes from the variable's declared type, not from the code. The cast gives null for
  // a description of another kind, which ends in the same error as a missing variable or storage.
  auto* pClass = pType && pStorage && bIsObjectSlotType(*pType)
                     ? dynamic_cast<CClassDescription*>(pType->pDescription())
                     : nullptr;
  if (!pClass) {
    SetVmError(&p->m_clError, kErrNoDescription, u"");
    return p->RaiseError(&p->m_clError);
  }
  CInstance* pInstance = pNewInstance(p, pClass, nIndex, nArgCount);
  if (!pInstance) return p->RaiseError(&p->m_clError);
  // Reached only after construction succeeded, so a failed constructor does not cause the variable
  // to be assigned. The slot keeps its own count, and the local one is released below.
  CObjectSlot(pStorage).bAssignUnchecked(pInstance, &pClass->MemberTable(), p);
  // A class variable held by value now holds a constructed instance.
  MarkConstructed(*pVariable);
  CInstance::Release(pInstance, 0, nullptr, p);
  return 1;
}

CInstance* pCloneInstance(CExecContext* pContext, CInstance* pInstance, CXError* pError) noexcept {
  if (CInstance::nCheckValid(pInstance, 0, nullptr, pError) != kInstanceUsable) return nullptr;
  // Held until the copy is finished, so the source stays locked between the check and the last
  // member. bCopyInstance locks the source again while this lock is held.
  const CInstanceLock lock(pInstance);
  if (!lock.bHeld(pError)) return nullptr;
  if (CValueHoldingClass* pClass = pValueHoldingClassOf(pInstance))
    return pClass->pNewCopyOf(pInstance, pContext, pError);
  CInstance* pClone = pNewDefaultInstance(pContext, pInstance->pDescription(), pError);
  // A clone whose copy failed is released here, so the caller does not receive a partly filled
  // instance.
  if (pClone && !bCopyInstance(pContext, pClone, pInstance, pError)) {
    CInstance::Release(pClone, 0, nullptr, pContext);
    return nullptr;
  }
  return pClone;
}

bool bCopyInstance(CExecContext* pContext, CInstance* pDestination, CInstance* pSource, CXError* pError) noexcept {
  // Comes before the validity check and the locks, so copying an instance onto itself succeeds at
  // once whatever its state.
  if (pDestination == pSource) return true;
  if (CInstance::nCheckValid(pSource, 0, nullptr, pError) != kInstanceUsable) return false;
  const CInstanceLock lock(pDestination, pSource);
  if (!lock.bHeld(pError)) return false;
  CValueHoldingClass* pClass = pValueHoldingClassOf(pDestination);
  // The class's own copy needs the same value-holding class on both sides; different classes, or a
  // destination without one, take the general copy below.
  if (pClass && pClass == pValueHoldingClassOf(pSource))
    return pClass->bCopyInto(pDestination, pSource, pContext, pError);
  return nCheckAndCopy(pDestination, nullptr, pSource, nullptr, pContext, pError, nullptr) == kCopyDone;
}

bool bResetInstance(CExecContext* p, CInstance* pInstance, CXError* pError) noexcept {
  if (CInstance::nCheckValid(pInstance, 0, nullptr, pError) != kInstanceUsable) return false;
  // Keeps the instance alive while the reset function runs, even if that drops other references to
  // it.
  const CInstanceGuard guard(pInstance);
  if (CValueHoldingClass* pClass = pValueHoldingClassOf(pInstance)) return pClass->bResetHeld(pInstance, p, pError);
  INativeClassCalls* pCalls = pNativeCallsOf(pInstance);
  NativeObjectFn pfnReset = pCalls ? pCalls->pResetFunction() : nullptr;
  // An instance without native calls, and so without a reset function, ends here with the same
  // error as one whose native object is missing.
  if (!pfnReset) {
    SetVmError(pError, kErrClassWithoutReset, pszDescriptionName(pInstance->pDescription()));
    return false;
  }
  void* pObject = pCalls->pNativeObject(pInstance);
  if (!pObject) {
    SetVmError(pError, kErrClassWithoutReset, pszDescriptionName(pInstance->pDescription()));
    return false;
  }
  if (pInstance->bFailed(0, nullptr, pError)) return false;
  // Unlike the constructor frame, this one carries the instance and has no arguments.
  SNativeCallFrame frame{p, 0, nullptr, pInstance};
  pfnReset(pObject, &frame, &p->m_clError3);
  // The function's outcome is read from the error level alone, which relies on m_clError3 having
  // been left empty by its previous user.
  const bool bDone = p->m_clError3.nLevel == kLevelNone;
  if (!bDone && pError && pError != &p->m_clError3) pError->CopyFrom(p->m_clError3);
  p->m_clError3.Reset();
  return bDone;
}
