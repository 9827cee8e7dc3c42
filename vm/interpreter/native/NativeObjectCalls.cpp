/*
 * Runs native functions for the interpreter: an instance used as a function, methods of the
 * machine's own types, static methods, and methods named by component element. A call on an
 * instance checks and guards it, finds the object to work on, compares the argument count with the
 * syntax and has the stack slots converted into a block of pointers. The function reports in
 * m_clError3, which nRunElementCall turns into a status; the static call does that step itself,
 * and refusals made here go to m_clError. bCallNativeMethodByElement only builds a request and
 * sends it to the action handlers, where CContextActionHandler::CallMethod runs it.
 */
#include "vm/interpreter/native/NativeObjectCalls.h"

#include <array>

#include "common/errors/CXError.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/interpreter/elements/ElementCallLoop.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/events/ActionHandlers.h"
#include "vm/interpreter/members/AccessRecord.h"
#include "vm/interpreter/events/ActionRequest.h"
#include "vm/interpreter/calls/CallEntries.h"
#include "vm/interpreter/instances/ClassIdentities.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/DescriptionNames.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/types/instances/InstanceImplementation.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/variables/model/ComponentElementTable.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/signals/VmTypeClasses.h"
#include "vm/variables/signals/VmTypeInstance.h"

namespace {

// Errors of calls into native objects.
enum : uint32_t {
  kErrNoCallOperator = 1056,  // the class cannot be called as a function
};

// The object a method of the instance works on: the native object of a
// component class, else the object that a class of the machine's own types
// wraps, held for the call. Null when the instance has none.
class CMethodObject {
 public:
  // The instance must not be null: the look-up of its native calls tolerates that, the path after
  // it does not.
  explicit CMethodObject(CInstance* pInstance) noexcept {
    if (INativeClassCalls* pCalls = pNativeCallsOf(pInstance)) {
      // A bare pointer with no reference taken, so the instance has to outlive this holder. A null
      // answer is final: the element is not tried for a native class.
      m_pObject = pCalls->pNativeObject(pInstance);
      return;
    }
    IInstanceImplementation* pImplementation = pInstance->pImplementation();
    // The reference that comes with pElement() is taken over here, hence no AddRef as in the other
    // constructor.
    HoldElement(pImplementation ? pImplementation->pElement() : nullptr);
  }
  // A value of the machine's own types held in its slot as an element.
  explicit CMethodObject(IElement* pElement) noexcept {
    // The slot keeps its own reference; this one is what the destructor gives back, so the element
    // survives even if the call overwrites the slot.
    pElement->AddRef();
    HoldElement(pElement);
  }
  ~CMethodObject() {
    // The object's count goes back before the element that handed the object out is released.
    if (m_pNode) m_pNode->Release();
    if (m_pElement) m_pElement->Release();
  }
  // A copy would give the same references back twice.
  CMethodObject(const CMethodObject&) = delete;
  CMethodObject& operator=(const CMethodObject&) = delete;
  void* pObject() const noexcept { return m_pObject; }

 private:
  // Takes the element's reference and the object it wraps.
  void HoldElement(IElement* pElement) noexcept {
    m_pElement = pElement;
    m_pObject = m_pElement ? m_pElement->pQuery11() : nullptr;
    // A variant member hands its object interface out with a count.
    m_pNode = CVariantMember::pFromObject(static_cast<IObjectBase*>(m_pObject));
  }

  IElement* m_pElement = nullptr;
  CVariantMember* m_pNode = nullptr;
  // Borrowed, whichever source it came from; null makes the callers refuse the call.
  void* m_pObject = nullptr;
};

// The road's call reports into the context's third error object.
CXError* pThirdError(CExecContext* p) noexcept { return &p->m_clError3; }

}  // namespace

// Fields not set here, such as pThis and pInterface, keep their value-initialised state. pElement
// gets the shared empty record, not null.
SElementCallRequest NativeCallRequest(uint32_t nComponent, int32_t nSlots, uint32_t nCallFlags) noexcept {
  SElementCallRequest request{};
  request.nComponent = nComponent;
  request.pElement = &kNoElementRecord;
  request.nArgCount = nSlots;
  request.nFlags = nCallFlags;
  return request;
}

// With two declared parameters, n = 2 fits, n = 3 fits only an open list, and n = 1 never does.
// The comparison is signed, so a negative count is refused too.
bool bArgumentCountFits(const SOverloadEntry& syntax, int32_t n) noexcept {
  const int32_t nDeclared = int32_t(nSyntaxParameterCount(syntax));
  return n == nDeclared || (n > nDeclared && (syntax.flags & kSyntaxOpenList));
}

// INativeClassCalls is implemented beside IComponentClass, not derived from it, so only a
// dynamic_cast can find it; a component class without it gives null.
INativeClassCalls* pNativeCallsOfClass(const CClassDescription* pClass) noexcept {
  return pClass ? dynamic_cast<INativeClassCalls*>(pClass->m_pComponentClass) : nullptr;
}

INativeClassCalls* pNativeCallsOf(const CInstance* pInstance) noexcept {
  return pInstance ? pNativeCallsOfClass(pInstance->pDescription()) : nullptr;
}

// Owner component 3 with type index 5 gives 0x03000005. Only the low 8 bits of the owner and the
// low 24 of the index survive, and the class must not be null.
uint32_t nClassIdentity(const CClassDescription* pClass) noexcept {
  return uint32_t(pClass->m_nOwnerComponent) << 24 | (uint32_t(pClass->m_nTypeIndex) & 0xffffff);
}

bool bCallAsFunction(CExecContext* p, CInstance* pInstance, uint32_t nClassId, int32_t nArgCount,
                     uint32_t nCallFlags) noexcept {
  if (CInstance::nCheckValid(pInstance, 0, nullptr, &p->m_clError) != kInstanceUsable) return false;
  // Declared before the method object so that it ends after it: that object may be a bare pointer
  // owned by the instance.
  const CInstanceGuard guard(pInstance);
  CClassDescription* pClass = pInstance->pDescription();
  INativeClassCalls* pCalls = pNativeCallsOf(pInstance);
  const CMethodObject object(pInstance);
  void* pObject = object.pObject();
  // An instance without an object ends up with no operator and so gets the same 1056 as a class
  // that cannot be called.
  const SOverloadEntry* pOperator = !pObject ? nullptr : pCalls ? pCalls->pCallOperator() : pVmTypeCallEntry(pClass);
  // A class id of 0 accepts an instance of any class.
  if (!pOperator || !pOperator->handler || (nClassId && nClassId != nClassIdentity(pClass))) {
    SetVmError(&p->m_clError, kErrNoCallOperator);
    return false;
  }
  // A native function reads every declared argument: a call that gives
  // fewer (or more than a closed list takes) is refused before it is made.
  if (!bArgumentCountFits(*pOperator, nArgCount)) {
    SetVmError(&p->m_clError, kErrNoOverloadFits, pszDescriptionName(pClass));
    return false;
  }
  SElementCallRequest request = NativeCallRequest(uint32_t(pClass->m_nOwnerComponent), nArgCount, nCallFlags);
  // With two arguments they lie at top-2 and top-1, and the result slot at top-3.
  SNativeCallFrame frame{p, nArgCount, p->m_pStackTop - nArgCount - 1, pInstance};
  const auto fn = reinterpret_cast<NativeMethodFn>(pOperator->handler);
  // The loop is given two steps, converting the arguments and making the call. Both may run again
  // on a retry, so the argument slots stay on the stack and are converted afresh.
  return nRunElementCall(
             p, request, frame.pResult,
             [&](const SElementCallRequest&, void** ppArguments) {
               return p->PrepareElementArguments(p->m_pStackTop - nArgCount, *pOperator, request.nComponent,
                                                 ppArguments, 0) != 0;
             },
             [&](const SElementCallRequest&, CElementCallRecord&, void** ppArguments) {
               fn(pObject, ppArguments, &frame, &p->m_clError3);
               return pThirdError(p);
             }) != kCallStatusFailed;
}

namespace {

// Runs the method syntax on the object; the class name goes into the
// errors. A new look-up goes back to the request's sender.
uint32_t nRunMethod(CExecContext* p, SElementCallRequest& request, const SOverloadEntry& syntax,
                    const CMethodObject& object, const char16_t* pszClass) noexcept {
  // The count includes the object slot: 3 slots are the object at top-3 and arguments at top-2 and
  // top-1, with the result at top-4.
  const int32_t nSlots = request.nArgCount;
  // The slot count must be strictly below the run's slots, because the result slot lies one
  // further down. Testing for less than 1 first keeps the unsigned cast from seeing a negative
  // number.
  if (!object.pObject() || nSlots < 1 || uint32_t(nSlots) >= p->nRunSlots() ||
      !bArgumentCountFits(syntax, nSlots)) {
    // A missing object takes precedence over a wrong argument count.
    const uint32_t nError = object.pObject() ? uint32_t(kErrNoOverloadFits) : uint32_t(kErrElementNotUsable);
    SetVmError(&p->m_clError, nError, pszClass);
    return kActionFailed;
  }
  SAccessRecord access{p->m_pStackTop - nSlots - 1, 0, p};
  const int nStatus = nRunElementCall(
      p, request, access.pResult,
      [&](const SElementCallRequest& call, void** ppArguments) {
        // Conversion starts at parameter 1, so entry 0 of the block is not filled and the method
        // is handed the block from entry 1.
        return p->PrepareElementArguments(p->m_pStackTop - (nSlots - 1), syntax, call.nComponent, ppArguments, 1) !=
               0;
      },
      [&](const SElementCallRequest&, CElementCallRecord&, void** ppArguments) {
        reinterpret_cast<MethodFormFn>(syntax.handler)(object.pObject(), ppArguments + 1, &access, &p->m_clError3);
        return pThirdError(p);
      },
      kLoopHandsLookUpBack);
  // Has to be tested on its own: the line after it would report a wanted look-up as done.
  if (nStatus == kCallStatusLookUpAgain) return kActionLookUpAgain;
  return nStatus == kCallStatusFailed ? kActionFailed : kActionDone;
}

}  // namespace

// The request's slots are the object slot and the arguments after it; the
// result goes into the slot below the object slot. The syntax's parameter
// 0 is the object: the method gets the block of the parameters after it.
// A value of the machine's own types ("COMObjet") is no class instance:
// its slot holds its element, whose object the method works on.
uint32_t CContextActionHandler::CallMethod(CExecContext* p, SActionRequest* pHeader) noexcept {
  // The cast relies on the header being the start of an SElementCallRequest, as in the request
  // bCallNativeMethodByElement sends.
  SElementCallRequest& request = *reinterpret_cast<SElementCallRequest*>(pHeader);
  const SOverloadEntry& syntax = pElementSyntaxes(*request.pElement)[request.nSyntax];
  // No error is set here; bCallNativeMethodByElement supplies one if the request comes back
  // unsupported.
  if (!(syntax.flags & kSyntaxMethod)) return kActionUnsupported;
  auto* pInstance = static_cast<CInstance*>(request.pThis);
  const int32_t nSlots = request.nArgCount;
  // Makes sure the object slot exists before it is read below; nRunMethod repeats the test for the
  // instance path.
  const bool bOnStack = nSlots >= 1 && uint32_t(nSlots) < p->nRunSlots();
  IElement* pElement = !pInstance && bOnStack ? CVmTypeInstance::pElementOfSlot(p->m_pStackTop[-nSlots]) : nullptr;
  // The temporary method object lives to the end of the full expression, so the element is held
  // throughout the call.
  if (pElement) return nRunMethod(p, request, syntax, CMethodObject(pElement), u"");
  if (CInstance::nCheckValid(pInstance, 0, nullptr, &p->m_clError) != kInstanceUsable) return kActionFailed;
  const CInstanceGuard guard(pInstance);
  return nRunMethod(p, request, syntax, CMethodObject(pInstance), pszClassNameOf(pInstance));
}

bool bCallTypeMethodInto(CExecContext* p, CInstance* pInstance, uintptr_t nHandler, uint32_t nArgCount,
                         CStackEntry* pResult, uint32_t nCallFlags) noexcept {
  if (CInstance::nCheckValid(pInstance, 0, nullptr, &p->m_clError) != kInstanceUsable) return false;
  const CInstanceGuard guard(pInstance);
  const CMethodObject object(pInstance);
  // The handler is called with a null argument block, so no argument can be accepted.
  if (!object.pObject() || nArgCount != 0) {
    const uint32_t nError = object.pObject() ? uint32_t(kErrNoOverloadFits) : uint32_t(kErrElementNotUsable);
    SetVmError(&p->m_clError, nError, pszClassNameOf(pInstance));
    return false;
  }
  SAccessRecord access{pResult, 0, p};
  SElementCallRequest request = NativeCallRequest(0, 0, nCallFlags);
  // There is nothing to convert, so the first step simply succeeds. The loop gets the result slot
  // as well, to empty it before a retry.
  return nRunElementCall(
             p, request, pResult, [](const SElementCallRequest&, void**) { return true; },
             [&](const SElementCallRequest&, CElementCallRecord&, void**) {
               reinterpret_cast<MethodFormFn>(nHandler)(object.pObject(), nullptr, &access, &p->m_clError3);
               return pThirdError(p);
             }) != kCallStatusFailed;
}

bool bCallTypeMethod(CExecContext* p, CInstance* pInstance, uintptr_t nHandler, bool bWithResult,
                     uint32_t nCallFlags) noexcept {
  if (!bCallFrameOnStack(p, 0)) {
    SetVmError(&p->m_clError, kErrNoOverloadFits, pszClassNameOf(pInstance));
    return false;
  }
  // The count slot is at top-1, so top-2 is the result slot only when the count is 0. With
  // arguments it would be the last of them, but the callee refuses that call before writing
  // anything.
  const bool bDone = bCallTypeMethodInto(p, pInstance, nHandler, nCountOnTop(p), p->m_pStackTop - 2, nCallFlags);
  // One pop removes the count slot and leaves the result on top; two remove the result as well. No
  // arguments can be left to pop after a success.
  if (bDone) p->PopN(bWithResult ? 1 : 2);
  return bDone;
}

bool bCallStaticMethod(CExecContext* p, uint32_t nArgCount) noexcept {
  // All operands are read before the first check, so the code position is past them even when the
  // call is refused.
  const uint32_t nClassId = ReadU32(p);
  SkipOperand(p, 4);
  const uint32_t nFlags = ReadU32(p);
  const uint16_t nMethod = ReadU16(p);
  const uint8_t nOverload = ReadU8(p);
  CClassDescription* pClass = pClassByIdentity(nClassId, &p->m_clError);
  if (!pClass) return false;
  INativeClassCalls* pCalls = pNativeCallsOfClass(pClass);
  const SOverloadEntry* pOverload = pCalls ? pCalls->pStaticOverload(nMethod, nOverload) : nullptr;
  // Strictly fewer arguments than the run's slots, which leaves room for the result slot beneath
  // them.
  if (!pOverload || !pOverload->handler || nArgCount >= p->nRunSlots() ||
      !bArgumentCountFits(*pOverload, int32_t(nArgCount))) {
    SetVmError(&p->m_clError, kErrNoOverloadFits, pszDescriptionName(pClass));
    return false;
  }
  // A static call does not go through nRunElementCall: it is made once, with no retry, and its
  // status is handled at the end of this function.
  std::array<void*, kArgumentBlockSize> apArguments{};
  if (!p->PrepareElementArguments(p->m_pStackTop - nArgCount, *pOverload, uint32_t(pClass->m_nOwnerComponent),
                                  apArguments.data(), 0))
    return false;
  SNativeCallFrame frame{p, int32_t(nArgCount), p->m_pStackTop - nArgCount - 1, nullptr};
  reinterpret_cast<NativeStaticFn>(pOverload->handler)(apArguments.data(), &frame, &p->m_clError3);
  // Only after the function has returned, since the argument block may point into these
  // temporaries.
  p->ReleaseCallTemporaries();
  // With two arguments this pops 3 slots, or 2 when the flags keep the result.
  p->PopN(nArgCount + ((nFlags & kStaticCallKeepsResult) ? 0 : 1));
  if (p->m_clError3.nLevel == kLevelNone) return true;
  // Moved to where callers look for it, then reset: a level left in the third error object would
  // make the next successful static call look failed.
  p->m_clError.CopyFrom(p->m_clError3);
  p->m_clError3.Reset();
  return false;
}

bool bCallNativeMethodByElement(CExecContext* p, CInstance* pInstance, uint32_t nClassId, uint32_t nComponent,
                                uint32_t nElement, uint32_t nSyntax, int32_t nSlots, uint32_t nCallFlags) noexcept {
  if (CInstance::nCheckObjectValid(pInstance, 0, nullptr, &p->m_clError) != kInstanceUsable) return false;
  // Compared only after the validity check, because the identity is read through the instance's
  // description.
  if (nClassId && nClassId != nClassIdentity(pInstance->pDescription())) {
    SetVmError(&p->m_clError, kErrNoCallOperator);
    return false;
  }
  CComponentBase* pInterface = nullptr;
  const SElementRecord* pElement = nullptr;
  bool bFound = false;
  if (p->m_pElementTable)
    bFound = p->m_pElementTable->bFindComponentFunction(int32_t(nComponent), nElement, &pInterface, &pElement,
                                                        p->m_pElementManager, &p->m_clError);
  else
    SetVmError(&p->m_clError, kErrUnknownComponent, u"");
  if (!bFound || !pInterface || !pElement) {
    // Gives the controls and the database their own error in place of the general one for a
    // missing component.
    p->MapMissingComponentError(nComponent);
    return false;
  }
  // CallMethod indexes the element's syntaxes with this number unchecked, so it has to be verified
  // before the request is sent.
  if (!p->CheckElementSyntax(nComponent, *pElement, nSyntax)) return false;
  SElementCallRequest request{};
  InitActionRequest(&request.header, pProjectOf(p),
                    (p->m_nOptions & 1) != 0);
  request.pThis = pInstance;
  request.nComponent = nComponent;
  request.pInterface = pInterface;
  request.nElement = nElement;
  request.pElement = pElement;
  request.nSyntax = int32_t(nSyntax);
  // Unlike the argument count of bCallAsFunction, this includes the object slot.
  request.nArgCount = nSlots;
  request.nFlags = nCallFlags;
  const uint32_t nStatus = nSendElementRequest(p, request, true);
  // No handler of the chain makes method calls: the call is refused.
  if (nStatus == kActionUnsupported && p->m_clError.nLevel == kLevelNone)
    SetVmError(&p->m_clError, kErrCallRefusedHere, u"", u"");
  // Relies on the numeric order of the action codes.
  return nStatus < kActionFailed;
}
