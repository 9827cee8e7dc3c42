// Calls of the methods of class instances: the constructor of a class (or
// of one of its base parts), a method by name, and the destructors run, derived part first,
// when an instance is destroyed. A method's code is the code of its class's
// code element with the method's code number. The interpreter's runner of
// constructors and destructors is installed for the instances at start.
#include "vm/interpreter/procedures/ProcedureCalls.h"

#include <vector>

#include "common/text/NameKey.h"
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/calls/FastestRoad.h"
#include "vm/interpreter/calls/LateBoundCalls.h"
#include "vm/interpreter/calls/MethodSites.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/instances/InstanceCreation.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/native/NativeObjectCalls.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/service/ServiceClassOperations.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberTable.h"
#include "vm/types/instances/InstanceMembers.h"
#include "vm/types/instances/InstanceProcedures.h"
#include "vm/types/instances/ValueHoldingClass.h"
#include "vm/variables/model/ComponentElementTable.h"
#include "vm/variables/model/CurrentObject.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/signals/VmTypeClasses.h"

namespace {

// The constructor chosen at run time among the class's overloads.
constexpr int32_t kConstructorAtRunTime = -1;
// The base index of the object's own class.
constexpr int32_t kOwnClass = -1;
// The first overload of a method, which a call by name runs through the
// choice of the overload that fits its arguments.
constexpr int32_t kFirstOverload = 0;
// A method called on a value leaves its result three slots below its first
// argument.
constexpr uint32_t kMethodResultBelowArguments = 3;

// The code of number nCodeId of the class's code element (null when the
// class has none or the store lacks it).
CCodeEntry* pClassCode(CCodeStore* pStore, const CClassDescription* pClass, uint64_t nCodeId) noexcept {
  if (!pStore || !pClass || pClass->m_nCodeId == ~uint64_t(0)) return nullptr;
  return pStore->pFindEntry(uint32_t(pClass->m_nCodeId), uint32_t(pClass->m_nCodeId >> 32), uint32_t(nCodeId));
}

// The codes of a method: its own, then its overloads' in their order
// (those the store has).
std::vector<CCodeEntry*> MethodCodes(CCodeStore* pStore, const CClassDescription* pClass,
                                     const CMethodEntry* pMethod) {
  std::vector<CCodeEntry*> codes;
  if (!pMethod) return codes;
  if (CCodeEntry* pCode = pClassCode(pStore, pClass, pMethod->nCodeId)) codes.push_back(pCode);
  for (const SMethodOverload& overload : pMethod->overloads)
    if (CCodeEntry* pCode = pClassCode(pStore, pClass, overload.nCodeId)) codes.push_back(pCode);
  return codes;
}

// The code a call of the method runs: the overload of the number, or for
// kConstructorAtRunTime the one that fits the arguments below the count
// slot on top. Null when there is none: 1027, or the choice's 1037.
CCodeEntry* pMethodCode(CExecContext* p, const CClassDescription* pClass, const CMethodEntry* pMethod,
                        int32_t nNumber) noexcept {
  CCodeStore* pStore = pStoreOf(p);
  std::vector<CCodeEntry*> codes;
  try {
    codes = MethodCodes(pStore, pClass, pMethod);
  } catch (...) {
    SetVmError(&p->m_clError, kErrNoMemory, uint32_t(sizeof(CCodeEntry*)));
    return nullptr;
  }
  if (nNumber == kConstructorAtRunTime && codes.size() > 1) {
    const CStackEntry& count = p->m_pStackTop[-1];
    return pChooseAmongCodes(p, *pStore, codes, pMethod->name.c_str(), uint32_t(count.Get<int32_t>()));
  }
  const uint32_t nIndex = nNumber == kConstructorAtRunTime ? 0 : uint32_t(nNumber);
  if (nIndex < codes.size()) return codes[nIndex];
  const char16_t* pszName = pMethod ? pMethod->name.c_str() : (pClass ? pClass->Name().c_str() : u"");
  SetVmError(&p->m_clError, kErrProcedureNotFound, pszName);
  return nullptr;
}

// Pops what a failed call left above the depth.
void PopTo(CExecContext* p, uint32_t nDepth) noexcept {
  if (p->nStackDepth() > nDepth) p->PopN(p->nStackDepth() - nDepth);
}

// Makes the context its thread's current context while it lives.
class CCurrentContextSwitch {
 public:
  explicit CCurrentContextSwitch(CExecContext* p) noexcept : m_pThread(p->m_pThread) {
    if (!m_pThread) return;
    m_pPrevious = m_pThread->m_pCurrentContext;
    m_pThread->m_pCurrentContext = p;
  }
  ~CCurrentContextSwitch() {
    if (m_pThread) m_pThread->m_pCurrentContext = m_pPrevious;
  }
  CCurrentContextSwitch(const CCurrentContextSwitch&) = delete;
  CCurrentContextSwitch& operator=(const CCurrentContextSwitch&) = delete;

 private:
  SThreadRecord* m_pThread;
  CExecContext* m_pPrevious = nullptr;
};

// Runs the code without arguments and without a result, on the holder's
// object (null: as the class's own), the context its thread's current one
// meanwhile; whether it ran, with nothing it left on the stack.
bool bRunWithoutArguments(CExecContext* p, SObjectHolder* pHolder, CCodeEntry* pCode) noexcept {
  const uint32_t nDepth = p->nStackDepth();
  const CCurrentContextSwitch current(p);
  const bool bRan = p->bPushEmpty(&p->m_clError) && p->bPushInt32(0, &p->m_clError) &&
                    p->CallProcedure(pHolder, pCode, 0, false, 0) < kCallFailed;
  PopTo(p, nDepth);
  return bRan;
}

// Runs the destructor of the part the view designates and releases the
// class-instance members its class declares, then does the same for its
// base parts in order; false at the first failure.
bool bRunDestructorsOf(CExecContext* p, SObjectHolder& holder, CMemberTable* pView) noexcept {
  CClassDescription* pClass = pView->pDescription();
  const CMethodEntry* pMethod = pClass ? pClass->m_pDestructor : nullptr;
  if (CCodeEntry* pDestructor = pMethod ? pClassCode(pStoreOf(p), pClass, pMethod->nCodeId) : nullptr) {
    SObjectHolder part = holder;
    part.pClassView = pView;
    if (!bRunWithoutArguments(p, &part, pDestructor)) return false;
  }
  auto* pInstance = holder.nKind == kHolderClassInstance ? static_cast<CInstance*>(holder.pObject) : nullptr;
  if (pInstance && !bReleaseInstanceMembers(pInstance, pView, p)) return false;
  for (uint32_t i = 0; i < pView->nChildCount(); ++i)
    if (!bRunDestructorsOf(p, holder, pView->pChild(i))) return false;
  return true;
}

// The interpreter's side of instance creation and destruction: an
// instance's constructor runs without arguments, its destructors as above.
class CInterpreterInstanceProcedures final : public IInstanceProcedures {
 public:
  bool bConstruct(CInstance* pInstance, CExecContext* pContext, CXError* pError) noexcept override {
    CClassDescription* pClass = pInstance->pDescription();
    const CMethodEntry* pConstructor = pClass ? pClass->m_pConstructor : nullptr;
    if (!pContext || !pConstructor || !pClassCode(pStoreOf(pContext), pClass, pConstructor->nCodeId)) return true;
    SObjectHolder holder;
    MakeClassInstanceRecord(&holder, pInstance);
    const uint32_t nDepth = pContext->nStackDepth();
    if (pContext->bPushEmpty(&pContext->m_clError) && pContext->bPushInt32(0, &pContext->m_clError) &&
        pContext->CallMethodByNumber(&holder, kOwnClass, kConstructorAtRunTime))
      return true;
    PopTo(pContext, nDepth);
    if (pError && pError != &pContext->m_clError) pError->CopyFrom(pContext->m_clError);
    return false;
  }
  int32_t nDestruct(CInstance* pInstance, CExecContext* pContext) noexcept override {
    if (!pContext) return 1;
    SObjectHolder holder{kHolderClassInstance, pInstance, nullptr, nullptr};
    return pContext->bRunDestructors(&holder);
  }
  bool bReset(CInstance* pInstance, uint32_t nMode, CExecContext* pContext, CXError* pError) noexcept override {
    // A native class that reinitialises its objects does it itself; a
    // class of the machine's that holds one object resets that object.
    INativeClassCalls* pCalls = pNativeCallsOf(pInstance);
    if (pContext && ((pCalls && pCalls->pResetFunction()) || pValueHoldingClassOf(pInstance)))
      return bResetInstance(pContext, pInstance, pError);
    return pInstance->CVariableObject::bReset(nMode, pContext, pError);
  }
  // The class's code of the kind runs without an object, as the class's own.
  int32_t nRunClassCode(CClassDescription* pClass, uint32_t nKind, CExecContext* pContext) noexcept override {
    CCodeEntry* pCode = pContext ? pClassCode(pStoreOf(pContext), pClass, nKind) : nullptr;
    if (!pCode) return 1;
    return bRunWithoutArguments(pContext, nullptr, pCode) ? 1 : 0;
  }
};

CInterpreterInstanceProcedures gInstanceProcedures;

// The code of the method of the name in the view's class or its bases
// (the overload of the number, as pMethodCode) and the class part that
// declares it; no code with the error in the context (1027 when the class
// has no such method). *pbOneCode: whether the method has no overloads,
// so that its code is the same for either number.
SFoundMethod FindNamedMethod(CExecContext* p, CMemberTable* pView, const char16_t* pszName, int32_t nNumber,
                             bool* pbOneCode) noexcept {
  CClassDescription* pClass = pView ? pView->pDescription() : nullptr;
  CNameKey key;
  key.source = pszName;
  UpdateNameKey(key);
  CMemberScope* pDeclaring = nullptr;
  uint32_t nOffset = 0;
  const CMethodEntry* pMethod = pClass ? pClass->pFindMethodDeep(key.key, &pDeclaring, &nOffset) : nullptr;
  auto* pDeclaringClass = static_cast<CClassDescription*>(pDeclaring);
  if (!pMethod) {
    SetVmError(&p->m_clError, kErrProcedureNotFound, pszName);
    return {};
  }
  *pbOneCode = pMethod->overloads.empty();
  CCodeEntry* pCode = pMethodCode(p, pDeclaringClass, pMethod, nNumber);
  if (!pCode) return {};
  CMemberTable* pNode = pView->pFindNode(pDeclaringClass);
  return {pCode, pNode ? pNode : pView};
}

// FindNamedMethod's answer for the holder, with *pPart the holder seen
// through the class part that declares the method; null with the error in
// the context. On an object seen as its whole class the answer found at
// the site is kept for the next calls there.
// The holder seen through the part of the method found, and its code.
CCodeEntry* pFoundMethod(const SObjectHolder& pending, const SFoundMethod& found, SObjectHolder* pPart) noexcept {
  *pPart = pending;
  pPart->pClassView = found.pPart;
  return found.pCode;
}

// pNamedMethod's look-up when the site keeps nothing for the class.
CCodeEntry* pLookedUpMethod(CExecContext* p, const SObjectHolder& pending, CMemberTable* pView, bool bWhole,
                            const char16_t* pszName, int32_t nNumber, SObjectHolder* pPart) noexcept {
  bool bOneCode = false;
  const SFoundMethod found = FindNamedMethod(p, pView, pszName, nNumber, &bOneCode);
  if (!found.pCode) return nullptr;
  if (bWhole && bOneCode) KeepMethod(pszName, *pView->pDescription(), pStoreOf(p), found);
  return pFoundMethod(pending, found, pPart);
}

// The kept method is answered inline: a loop calling a method meets it at
// every pass.
[[gnu::always_inline]] inline CCodeEntry* pNamedMethod(CExecContext* p, const SObjectHolder& pending,
                                                       const char16_t* pszName, int32_t nNumber,
                                                       SObjectHolder* pPart) noexcept {
  CMemberTable* pView = pHeldClassView(pending);
  CClassDescription* pClass = pView ? pView->pDescription() : nullptr;
  const bool bWhole = pClass && pView == &pClass->MemberTable();
  if (const SFoundMethod* pKept = bWhole ? pKeptMethod(pszName, *pClass, pStoreOf(p)) : nullptr)
    return pFoundMethod(pending, *pKept, pPart);
  return pLookedUpMethod(p, pending, pView, bWhole, pszName, nNumber, pPart);
}

// The dictionary the machine's types are registered in, through the
// context's element table; null without one.
CLanguageDictionary* pTypesDictionary(const CExecContext* p) noexcept {
  return p->m_pElementTable ? p->m_pElementTable->pDictionary() : nullptr;
}

}  // namespace

void InstallInstanceProcedures() noexcept { SetInstanceProcedures(&gInstanceProcedures); }

int32_t CExecContext::CallMethodByNumber(SObjectHolder* pPending, int32_t nBaseIndex, int32_t nConstructor) noexcept {
  CMemberTable* pView = pPending ? pHeldClassView(*pPending) : nullptr;
  if (pView && nBaseIndex >= 0)
    pView = uint32_t(nBaseIndex) < pView->nChildCount() ? pView->pChild(uint32_t(nBaseIndex)) : nullptr;
  CClassDescription* pClass = pView ? pView->pDescription() : nullptr;
  CCodeEntry* pConstructor = pMethodCode(this, pClass, pClass ? pClass->m_pConstructor : nullptr, nConstructor);
  if (!pConstructor) return 0;
  SObjectHolder part = *pPending;
  part.pClassView = pView;
  ++m_nCallDepth;
  const int32_t nDone = CallProcedureFromStack(&part, pConstructor, false, false,
                                               nBaseIndex == kOwnClass ? uint32_t(kCallBindObjectData) : 0u);
  --m_nCallDepth;
  return nDone;
}

int32_t CExecContext::bRunDestructors(SObjectHolder* pPending) noexcept {
  if (m_bHalted || m_nState > kStateRunning || !pPending) return 1;
  CMemberTable* pView = pHeldClassView(*pPending);
  if (!pView) return 1;
  return bRunDestructorsOf(this, *pPending, pView) ? 1 : 0;
}

namespace {

// CallMethodByName's work; with bFastRoads, bCallClassMethodFromCode's
// (inline in each: a method called from code meets every layer at each call).
// With pbCounted, the holder's instance has no count of the call's own:
// one is taken (and *pbCounted set) before any road but the flat one, whose
// code reads no object and runs no other code.
[[gnu::always_inline]] inline int32_t nCallMethodByName(CExecContext* p, SObjectHolder* pPending, const char16_t* pszName,
                                                        bool bWithResult, uint32_t nCallFlags, bool bFastRoads,
                                                        bool* pbCounted = nullptr) noexcept {
  // The machine's own types have no compiled methods: theirs are native.
  CInstance* pInstance = pPending ? pHeldInstance(*pPending) : nullptr;
  const auto count = [pInstance, pbCounted]() noexcept {
    if (pbCounted && !*pbCounted) {
      pInstance->AddRef();
      *pbCounted = true;
    }
  };
  CClassDescription* pOwn = pInstance ? pInstance->pDescription() : nullptr;
  if (const uintptr_t nHandler = pOwn && bIsVmTypeIndex(pOwn->m_nTypeIndex)
                                     ? nVmTypeMethodHandler(pOwn, pszName, pTypesDictionary(p))
                                     : 0) {
    count();
    return bCallTypeMethod(p, pInstance, nHandler, bWithResult, nCallFlags) ? 1 : 0;
  }
  SObjectHolder part{};
  CCodeEntry* pCode = pPending ? pNamedMethod(p, *pPending, pszName, kConstructorAtRunTime, &part) : nullptr;
  if (!pCode) {
    if (!pPending) SetVmError(&p->m_clError, kErrProcedureNotFound, pszName);
    return 0;
  }
  if (!bFastRoads) {
    count();
    return p->CallProcedureFromStack(&part, pCode, false, bWithResult, nCallFlags);
  }
  const bool bDone = bCallOnFastestRoad(
      p, pCode, &part, false, nCallFlags,
      [&] { return p->CallProcedureFromStack(&part, pCode, false, bWithResult, nCallFlags) != 0; }, count);
  return bDone ? 1 : 0;
}

}  // namespace

int32_t CExecContext::CallMethodByName(SObjectHolder* pPending, const char16_t* pszName, bool bWithResult,
                                       uint32_t nCallFlags) noexcept {
  return nCallMethodByName(this, pPending, pszName, bWithResult, nCallFlags, false);
}

bool bCallClassMethodFromCode(CExecContext* p, SObjectHolder* pPending, const char16_t* pszName,
                              uint32_t nCallFlags) noexcept {
  return nCallMethodByName(p, pPending, pszName, (nCallFlags & kCallWithResultBit) != 0, nCallFlags, true) != 0;
}

bool bCallLocalInstanceMethod(CExecContext* p, CInstance* pInstance, const char16_t* pszName,
                              uint32_t nCallFlags) noexcept {
  // The holder the instance made current has, without its count.
  CClassDescription* pClass = pInstance->pDescription();
  SObjectHolder holder{};
  CountedInstanceToObjectHolder(pInstance, pClass ? &pClass->MemberTable() : nullptr, &holder);
  bool bCounted = false;
  const bool bDone =
      nCallMethodByName(p, &holder, pszName, (nCallFlags & kCallWithResultBit) != 0, nCallFlags, true, &bCounted) != 0;
  if (bCounted) CInstance::Release(pInstance, 0, nullptr, p);
  return bDone;
}

bool CExecContext::bCallMethodOfValue(IVariable* pValue, const char16_t* pszMethod, uint32_t n,
                                      CXError* pError) noexcept {
  CXError* pOut = pError ? pError : &m_clError;
  if (n > nStackDepth() || nStackDepth() - n < kMethodResultBelowArguments) {
    SetVmError(pOut, kErrInvalidInstruction);
    return false;
  }
  SObjectHolder pending{};
  const bool bConverted = pValue && pValue->bToCurrentObject(&pending, this, pOut);
  // A class instance, held directly or through an object reference.
  CInstance* pInstance = bConverted ? pHeldInstance(pending) : nullptr;
  if (!pInstance) SetVmError(pOut, kErrProcedureNotFound, pszMethod);
  bool bDone = false;
  if (pInstance) {
    CStackEntry* pFirst = m_pStackTop - n;
    CStackEntry* pResult = pFirst - kMethodResultBelowArguments;
    if (const uintptr_t nHandler = nVmTypeMethodHandler(pInstance->pDescription(), pszMethod, pTypesDictionary(this))) {
      bDone = bCallTypeMethodInto(this, pInstance, nHandler, n, pResult, pError ? uint32_t(kCallOwnErrorObject) : 0u);
    } else {
      SObjectHolder part{};
      // No count slot is on top: the run chooses among the overloads.
      CCodeEntry* pCode = pNamedMethod(this, pending, pszMethod, kFirstOverload, &part);
      bDone = pCode && nCallProcedureFor(pCode, SArgumentCopier{pFirst, n}, pResult, &part, nullptr, 0, this) <=
                           kNameCallStopped;
    }
    if (!bDone && pOut != &m_clError) pOut->CopyFrom(m_clError);
  }
  ReleaseObjectHolder(pending, this);
  return bDone;
}
