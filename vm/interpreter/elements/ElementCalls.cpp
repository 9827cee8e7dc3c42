#include <algorithm>
#include <array>
#include <cstring>

#include "common/component/ComponentBase.h"
#include "common/component/DatabaseContextFace.h"
#include "common/component/DatabaseManager.h"
#include "common/component/ResultArguments.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/heapstrings/HeapString.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/events/ActionHandlers.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/interpreter/elements/ElementCallLoop.h"
#include "vm/interpreter/elements/ElementTypeTables.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/stack/ListArguments.h"
#include "vm/interpreter/procedures/OverloadResolution.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/code/conversions/ContextTemporaries.h"
#include "vm/code/conversions/ParameterConversions.h"
#include "vm/interpreter/componenttypes/ArrayArguments.h"
#include "vm/interpreter/componenttypes/ComponentTypeCalls.h"
#include "vm/interpreter/componenttypes/ComponentTypeClasses.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/model/ComponentElementTable.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Whether the status handling of element calls knows what a call answered
// with this level asks for.
bool bIsHandledCallLevel(int32_t nLevel) noexcept {
  switch (nLevel) {
    case kLevelNone:
    case kLevelNonFatal:
    case kLevelFatal:
    case kLevelRetryCall:
    case kLevelLookUpAgain:
    case kLevelStopRun:
    case kLevelEndProgram:
    case kLevelEndAndRestart:
      return true;
    default:
      return bIsWarningLevel(nLevel);
  }
}

// The element of the database component the machine answers itself: the
// password of a data file, given straight to the engine's context.
constexpr uint32_t kElementDatabasePassword = 65;
constexpr uint32_t kErrNoDatabaseContext = 1023;

// Sets the password of the file the first argument names (the second
// argument, none when the call has one) and answers whether the context
// took it; the context's error goes to the component. Without a context
// the error says so and the result slot is left as it is.
void SetDatabasePassword(const CElementCallRecord& record, CComponentBase& component, void** ppArguments) noexcept {
  CExecContext* p = record.pContext;
  IDatabaseContextFace* pDatabase = static_cast<IDatabaseContextFace*>(p->GetDatabaseContext(component.pGetError()));
  if (!pDatabase) {
    SetVmError(component.pGetError(), kErrNoDatabaseContext);
    return;
  }
  const auto word = [&](uint32_t i) {
    uintptr_t value = 0;
    if (i < record.nArgCount && ppArguments[i]) std::memcpy(&value, ppArguments[i], sizeof value);
    return value;
  };
  const bool bTaken = nCallContext(pDatabase, kOpSetPassword, word(0), word(1)) != 0;
  if (!bTaken) bTakeContextError(pDatabase, component.pGetError());
  const int32_t nAnswer = bTaken ? 1 : 0;
  p->SetStackValue(record.nArgCount, &nAnswer, kTypeBoolean);
}
// The variable a caller named for a procedure's result argument. It is
// taken before the arguments are prepared, which leaves the value in the
// slot, and the value the procedure gave is written back to it after a
// call without error.
class CResultVariable {
 public:
  CResultVariable() = default;
  CResultVariable(const CResultVariable&) = delete;
  CResultVariable& operator=(const CResultVariable&) = delete;
  ~CResultVariable() {
    if (m_pVariable) m_pVariable->Release();
  }

  // A call made again keeps the variable taken first.
  void Take(const SElementCallRequest& call, const SOverloadEntry& syntax, const CStackEntry* pFirstSlot) noexcept {
    if (m_pVariable || !bHasResultArgument(call.nComponent, call.nElement)) return;
    const uint32_t* pSignature = pSyntaxSignature(syntax);
    const uint32_t n = std::min(nSyntaxParameterCount(syntax), uint32_t(call.nArgCount));
    for (uint32_t i = 0; i < n; ++i) {
      if (!bIsResultArgument(call.nComponent, call.nElement, pSignature[i + 1])) continue;
      m_pVariable = pFirstSlot[i].pReferencedObjectOrNull();
      if (!m_pVariable) return;
      m_pVariable->AddRef();
      m_nArgument = i;
      return;
    }
  }

  void WriteBack(CExecContext* p, void** ppArguments, const CXError* pCallError) const noexcept {
    if (!m_pVariable || !ppArguments[m_nArgument] || (pCallError && pCallError->bIsError())) return;
    m_pVariable->bSetTypedValue(*static_cast<const CTypedValue*>(ppArguments[m_nArgument]), p, &p->m_clError);
  }

 private:
  IVariable* m_pVariable = nullptr;
  uint32_t m_nArgument = 0;
};

// The built-in function that raises an error of the application's own: its
// errors keep the application's function name.
constexpr uint32_t kElementOwnError = 12;

constexpr char16_t kNewSyntaxLine[] = u"Appel d'une nouvelle syntaxe qui n'existe pas dans cette version du framework";

bool bIsOwnErrorFunction(uint32_t nComponent, uint32_t nElement) noexcept {
  return nComponent == 0 && nElement == kElementOwnError;
}

// The element's name in the language of the run; empty when unknown.
struct SElementName {
  SElementName(CExecContext* pContext, uint32_t nComponent, uint32_t nElement) noexcept {
    if (pContext->m_pElementTable)
      bFound = pContext->m_pElementTable->bGetComponentFunctionName(&pszName, int32_t(nComponent), nElement,
                                                                    pContext->m_pElementManager);
  }
  ~SElementName() { HStrFree(&pszName); }
  SElementName(const SElementName&) = delete;
  SElementName& operator=(const SElementName&) = delete;
  const char16_t* pszText() const noexcept { return pszName ? pszName : u""; }
  char16_t* pszName = nullptr;
  bool bFound = false;
};

// The function name and syntax number that an element call's error carries.
void NameTheFunction(CExecContext* pContext, CXError& error, uint32_t nComponent, uint32_t nElement,
                     uint32_t nSyntax) noexcept {
  if (bIsOwnErrorFunction(nComponent, nElement)) return;
  const SElementName name(pContext, nComponent, nElement);
  if (!name.bFound) return;
  error.AssignText(&error.pszFunction, name.pszText());
  error.nFunctionKind = uint8_t(nSyntax);
}

// Looks the element up (the component loaded when needed).
bool bLookUpElement(CExecContext* p, uint32_t nComponent, uint32_t nElement, CComponentBase** ppInterface,
                    const SElementRecord** ppElement) noexcept {
  bool bFound = false;
  if (p->m_pElementTable)
    bFound = p->m_pElementTable->bFindComponentFunction(int32_t(nComponent), nElement, ppInterface, ppElement,
                                                        p->m_pElementManager, &p->m_clError);
  else
    SetVmError(&p->m_clError, kErrUnknownComponent, u"");
  if (!bFound) p->MapMissingComponentError(nComponent);
  return bFound && *ppInterface;
}

// Chooses the syntax at run time; false with the chooser's report.
bool bChooseSyntax(CExecContext* p, uint32_t nComponent, uint32_t nElement, const SElementRecord& element,
                   uint32_t nArgCount, uint32_t* pnSyntax) noexcept {
  SSyntaxChoice choice{&element, nComponent, nElementOverloadCount(element.id), pElementSyntaxes(element),
                       nArgCount, kSyntaxChoose};
  ChooseElementSyntax(p, choice);
  *pnSyntax = choice.nChosen;
  if (choice.nChosen != kSyntaxChoose) return true;
  ReportNoBuiltinOverload(p, nComponent, nElement);
  return false;
}

// Empties the result slot before the call is made again.
void ClearResultSlot(CExecContext* p, CStackEntry& slot) noexcept {
  if (slot.m_nOwns) slot.Clear(p);
  slot.SetEmpty();
}

// Refuses the call for the argument at the 1-based position: message 1190
// with the position in front of the error (fatal unless it has a level).
// What was made for the arguments before it is given back.
int nRefuseArgument(CExecContext* p, int32_t nPosition) noexcept {
  p->ReleaseCallTemporaries();
  if (p->m_clError.nLevel == kLevelNone) p->m_clError.nLevel = kLevelFatal;
  p->m_clError.PrependResourceError(VmModuleInfo(), kErrBadArgument, nPosition);
  return 0;
}

}  // namespace

const SElementRecord kNoElementRecord{};

IActionHandler* CExecContext::pFirstActionHandler() noexcept {
  EnsureActionFilter();
  return m_pActionHandlers ? m_pActionHandlers : pContextActionHandler();
}

void CExecContext::EnsureActionFilter() noexcept {
  if (m_nActionFlags & kActionFilterInPlace) return;
  if (const auto pfnEnsure = InterpreterHooks().EnsureActionFilter) pfnEnsure(this);
}

void CExecContext::MapMissingComponentError(uint32_t nComponent) noexcept {
  if (m_clError.nCode != int32_t(kErrUnknownComponent)) return;
  if (nComponent == kComponentControls) SetVmError(&m_clError, kErrComponentOfControls);
  if (nComponent == kComponentDatabase) SetVmError(&m_clError, kErrComponentOfDatabase);
}

int CExecContext::SuppressActionFlags(int32_t nFlag) noexcept {
  if (nFlag)
    m_nOptions &= ~1u;
  else
    m_nOptions |= 1u;
  return 0;
}

void CExecContext::ReleaseCallTemporaries() noexcept { ReleaseContextTemporaries(this); }

int CExecContext::CheckElementSyntax(uint32_t nComponent, const SElementRecord& element, uint32_t nSyntax) noexcept {
  if (nSyntax >= nElementOverloadCount(element.id)) {
    SetVmError(&m_clError, kErrNewerRuntimeNeeded,
               m_pElementTable ? m_pElementTable->pszComponentName(int32_t(nComponent)) : u"");
    m_clError.AddText(kNewSyntaxLine);
    return 0;
  }
  if (pElementSyntaxes(element)[nSyntax].handler) return 1;
  const SElementName name(this, nComponent, nElementIndex(element.id));
  SetVmError(&m_clError, kErrFunctionNotOnPlatform, name.pszText(), u"");
  return 0;
}

int CExecContext::CallElement(uint32_t nComponent, uint32_t nElement, uint32_t nSyntax, int32_t* pnArgCount,
                              uint32_t nFlags, CXError* pError) noexcept {
  nFlags = pError ? (nFlags | kCallOwnErrorObject) : (nFlags & ~kCallOwnErrorObject);
  const int nDone = SendElementCall(nComponent, nElement, nSyntax, pnArgCount, nFlags);
  if (!nDone && pError && pError != &m_clError) pError->CopyFrom(m_clError);
  return nDone;
}

int CExecContext::SendElementCall(uint32_t nComponent, uint32_t nElement, uint32_t nSyntax, int32_t* pnArgCount,
                                  uint32_t nFlags) noexcept {
  CComponentBase* pInterface = nullptr;
  const SElementRecord* pElement = nullptr;
  if (!bLookUpElement(this, nComponent, nElement, &pInterface, &pElement)) return 0;
  // Argument packs give their slots as arguments; the syntax is then chosen
  // for the new count, which the caller pops.
  uint32_t nCount = uint32_t(*pnArgCount);
  const int nLists = nCount ? bExpandListArguments(this, m_pStackTop - 1, &nCount) : kListsNone;
  if (nLists == kListsFailed) return 0;
  if (nLists == kListsExpanded) {
    *pnArgCount = int32_t(nCount);
    nSyntax = kSyntaxChoose;
  }
  if (nSyntax == kSyntaxChoose && !bChooseSyntax(this, nComponent, nElement, *pElement, uint32_t(*pnArgCount), &nSyntax))
    return 0;
  if (!CheckElementSyntax(nComponent, *pElement, nSyntax)) return 0;

  SElementCallRequest request{};
  InitActionRequest(&request.header, pProjectOf(this), (m_nOptions & 1) != 0);
  request.nComponent = nComponent;
  request.pInterface = pInterface;
  request.nElement = nElement;
  request.pElement = pElement;
  request.nSyntax = int32_t(nSyntax);
  request.nArgCount = *pnArgCount;
  request.nFlags = nFlags;
  const uint32_t nStatus = nSendElementRequest(this, request, bMethodSyntax(request));
  if (nStatus == kActionUnsupported && m_clError.nLevel == kLevelNone)
    SetVmError(&m_clError, kErrCallRefusedHere, SElementName(this, nComponent, nElement).pszText(), u"");
  *pnArgCount = request.nArgCount;
  return nStatus < kActionFailed ? 1 : 0;
}

int CExecContext::PrepareElementArguments(CStackEntry* pFirstSlot, const SOverloadEntry& syntax, uint32_t nComponent,
                                          void** ppArguments, uint32_t nFirstParameter) noexcept {
  const uint32_t n = nSyntaxParameterCount(syntax);
  const uint32_t* pSignature = pSyntaxSignature(syntax);
  for (uint32_t i = nFirstParameter; i < n; ++i) {
    CStackEntry* pSlot = pFirstSlot + (i - nFirstParameter);
    // A parameter the call gives no argument for gets none: the slots above
    // the stack's top are not the call's.
    if (pSlot >= m_pStackTop) {
      ppArguments[i] = nullptr;
      continue;
    }
    const uint32_t nDescriptor = pSignature[i + 1];
    const uint32_t nTranslated = nTranslateDescriptor(nDescriptor);
    const int32_t nPosition = int32_t(i + 1);
    if (nDescriptor & kDescriptorByReference) {
      // Only the stack slot itself can be passed by reference here: the
      // reference objects of other types belong to the code layer.
      if ((nTranslated & 0xff) == kDescriptorStackSlot) {
        ppArguments[i] = pSlot;
        continue;
      }
      return nRefuseArgument(this, nPosition);
    }
    // A class parameter takes the slot as it is: its handler reads the
    // object from it.
    const uint16_t nLow = uint16_t(nTranslated & 0xffff & ~kDescriptorByReference);
    CValueType target;
    if ((nLow & 0xff) == kDescriptorSubCode)
      target = CValueType(kDescriptorSubCode, nDescriptor >> 16);
    else
      target = CValueType(nLow, 0);
    // An object of one of the component's own types: the handler reads
    // the object from the word it is given.
    if (bIsComponentTypeCode(nDescriptor) &&
        bComponentTypeArgument(this, nComponent, nDescriptor, *pSlot, &ppArguments[i], &m_clError)) {
      if (!ppArguments[i]) return nRefuseArgument(this, nPosition);
      continue;
    }
    SStringForm form;
    const bool bAsIs = (nLow & 0xff) == kDescriptorClass || (nLow & 0xff) == kDescriptorMappedClass;
    const int nAnswer =
        bAsIs ? kPrepareReady : nPrepareParameter(this, pSlot, target, nTranslated, 0, 0, &form, &m_clError);
    if (nAnswer == kPrepareFailed) {
      if (m_clError.nLevel != kLevelNonFatal) return nRefuseArgument(this, nPosition);
      RaiseError(&m_clError);
      m_clError.Reset();
    }
    // An array: the handler reads it through the face made for the call.
    if ((nLow & 0xff) == kDescriptorArray) {
      ppArguments[i] = pArrayArgumentFace(this, nComponent, *pSlot, &m_clError);
      if (!ppArguments[i]) return nRefuseArgument(this, nPosition);
      continue;
    }
    ppArguments[i] = pArgumentAs(nTranslated & ~(kDescriptorByReference | kDescriptorAcceptsConversion), pSlot);
    if (!ppArguments[i]) return nRefuseArgument(this, nPosition);
  }
  return 1;
}

bool bLookUpElementAgain(CExecContext* p, SElementCallRequest& request, const CElementCallRecord& record) noexcept {
  request.nComponent = record.nComponent;
  request.nElement = record.nElement;
  uint32_t nSyntax = kSyntaxChoose;
  if (!bLookUpElement(p, request.nComponent, request.nElement, &request.pInterface, &request.pElement)) return false;
  if (!bChooseSyntax(p, request.nComponent, request.nElement, *request.pElement, uint32_t(request.nArgCount),
                     &nSyntax))
    return false;
  request.nSyntax = int32_t(nSyntax);
  return p->CheckElementSyntax(request.nComponent, *request.pElement, nSyntax) != 0;
}

namespace {

// The instance a method is called on: the object slot's, or that of the
// variable it refers to when that variable holds an object of a
// component's type.
CInstance* pMethodInstance(const CStackEntry& object) noexcept {
  IVariable* pReferenced = object.pReferencedObjectOrNull();
  CInstance* pHeld = pReferenced ? pReferenced->pGetObject() : nullptr;
  return pComponentTypeObject(pHeld) ? pHeld : object.pGetInstance();
}

}  // namespace

uint32_t nSendElementRequest(CExecContext* p, SElementCallRequest& request, bool bMethod) noexcept {
  for (;;) {
    const int32_t nSlots = request.nArgCount;
    if (bMethod && !request.pThis && nSlots > 0 && uint32_t(nSlots) < p->nStackDepth())
      request.pThis = pMethodInstance(p->m_pStackTop[-nSlots]);
    IActionHandler* pHandler = p->pFirstActionHandler();
    const uint32_t nStatus =
        bMethod ? pHandler->CallMethod(p, &request.header) : pHandler->ExecuteElementCall(p, &request.header);
    UnlinkActionRequest(request.header);
    if (nStatus != kActionLookUpAgain) return nStatus;
    bMethod = bMethodSyntax(request);
  }
}

bool bRefuseUnsettledLevel(CExecContext* p, CXError& callError, bool bElementCall) noexcept {
  const int32_t nLevel = callError.nLevel;
  const bool bSettled = nLevel == kLevelLookUpAgain ? bElementCall : bIsHandledCallLevel(nLevel);
  if (bSettled) return false;
  if (&callError != &p->m_clError) p->m_clError.CopyFrom(callError);
  callError.Reset();
  return true;
}

void NameFailedElementCall(CExecContext* p, const SElementCallRequest& request) noexcept {
  NameTheFunction(p, p->m_clError, request.nComponent, request.nElement, uint32_t(request.nSyntax));
}

void RefuseCallBeyondKeptLibraries(CExecContext* p, const SElementCallRequest& request) noexcept {
  SetVmError(&p->m_clError, kErrNoMemory);
  NameFailedElementCall(p, request);
}

CXError* pTakeCallError(CExecContext* p, CXError* pCallError) noexcept {
  if (!pCallError || pCallError->nLevel == kLevelNone) return nullptr;
  if (pCallError == &p->m_clError3) return pCallError;
  p->m_clError3.CopyFrom(*pCallError);
  pCallError->Reset();
  return &p->m_clError3;
}

uint32_t CExecContext::ExecuteElementCall(SElementCallRequest& request) noexcept {
  CResultVariable result;
  const int nStatus = nRunElementCall(
      this, request, m_pStackTop - request.nArgCount - 1,
      [this, &result](const SElementCallRequest& call, void** ppArguments) {
        const SOverloadEntry& syntax = pElementSyntaxes(*call.pElement)[call.nSyntax];
        result.Take(call, syntax, m_pStackTop - call.nArgCount);
        return PrepareElementArguments(m_pStackTop - call.nArgCount, syntax, call.nComponent, ppArguments, 0) != 0;
      },
      [&result](const SElementCallRequest& call, CElementCallRecord& record, void** ppArguments) {
        CComponentBase* pInterface = call.pInterface;
        if (call.nComponent == kDatabaseComponent && call.nElement == kElementDatabasePassword) {
          SetDatabasePassword(record, *pInterface, ppArguments);
        } else {
          const SOverloadEntry& syntax = pElementSyntaxes(*call.pElement)[call.nSyntax];
          reinterpret_cast<ElementHandlerFn>(syntax.handler)(&record, pInterface, ppArguments);
          result.WriteBack(record.pContext, ppArguments, pInterface->pGetError());
        }
        return pInterface->pGetError();
      },
      kLoopHandsMethodLookUpBack);
  if (nStatus == kCallStatusLookUpAgain) return kActionLookUpAgain;
  return nStatus == kCallStatusFailed ? kActionFailed : kActionDone;
}

bool bStopAfterFatalEnd(CExecContext* p) noexcept {
  if (!p->m_pThread || p->m_pThread->m_nExceptionState != kExceptionFatalEnd) return false;
  // A fatal error in nested code ended the program: the code that made the
  // call ends too.
  p->RaiseState(kStateStopped);
  return true;
}

int CExecContext::HandleElementCallStatus(CXError& callError, uint32_t nComponent, const SElementRecord& element,
                                          uint32_t nSyntax, int32_t nArgCount, uint32_t nFlags) noexcept {
  const uint32_t nElement = nElementIndex(element.id);
  if (m_pThread) {
    const int32_t nException = m_pThread->m_nExceptionState;
    if (nException == kExceptionTaken || nException == kExceptionPassOn) {
      callError.Reset();
      return kCallStatusGoOn;
    }
  }
  const int32_t nLevel = callError.nLevel;
  CStackEntry& result = m_pStackTop[-nArgCount - 1];
  if ((nLevel == kLevelNonFatal || nLevel == kLevelFatal) && &element != &kNoElementRecord) {
    callError.AddFormattedText(kFunctionLine, int(nComponent), int(nElement));
    NameTheFunction(this, callError, nComponent, nElement, nSyntax);
  }
  int nAnswer = kCallStatusGoOn;
  switch (nLevel) {
    case kLevelNone:
      return kCallStatusGoOn;
    case kLevelNonFatal:
      if (nFlags & kCallOwnErrorObject) {
        if (&callError != &m_clError) m_clError.CopyFrom(callError);
        nAnswer = kCallStatusFailed;
      } else if (m_pCodeInstance && m_nState != kStateEvaluating) {
        // Kept as the last non-fatal error, with where the call was made.
        m_clError2.CopyFrom(callError);
        AddErrorPosition(&m_clError2, true);
        m_bErrorWarning = true;
        if (!(nFlags & kCallNoRetry) && bHandleNonFatalError()) {
          ClearResultSlot(this, result);
          nAnswer = kCallStatusRetry;
        }
      }
      break;
    case kLevelFatal:
      if (callError.nCode == int32_t(kErrUnknownComponent) && nComponent == kComponentControls) {
        SetVmError(&callError, kErrComponentOfControls);
      } else if (callError.nCode == int32_t(kErrUnknownComponent) && nComponent == kComponentDatabase) {
        SetVmError(&callError, kErrComponentOfDatabase);
      } else if (callError.nCode >= 5000 && callError.nCode <= 5004 && callError.nCode != 5002) {
        char16_t* pszFunction = nullptr;
        HStrAssign(&pszFunction, callError.pszFunction ? callError.pszFunction : u"");
        SetVmError(&callError, kErrCallRefusedHere, pszFunction, u"");
        HStrFree(&pszFunction);
      }
      if (&callError != &m_clError) m_clError.CopyFrom(callError);
      nAnswer = kCallStatusFailed;
      break;
    case kLevelRetryCall:
      ClearResultSlot(this, result);
      nAnswer = kCallStatusRetry;
      break;
    case kLevelLookUpAgain:
      ClearResultSlot(this, result);
      nAnswer = kCallStatusLookUpAgain;
      break;
    default:
      if (bIsWarningLevel(nLevel)) {
        HandleSpecialLevel(&callError);
      } else if (bApplyStopRequest(nLevel)) {
        nAnswer = kCallStatusStop;
      }
      break;
  }
  callError.Reset();
  return nAnswer;
}
