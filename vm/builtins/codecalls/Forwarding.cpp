#include "vm/builtins/codecalls/Forwarding.h"

#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/support/BuiltinSupport.h"
#include "vm/code/conversions/ElementNames.h"
#include "vm/code/conversions/ElementServices.h"
#include "vm/code/project/ProjectDescription.h"
#include "vm/startup/identity/ProjectElementWalk.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

// The element kinds of report descriptions.
constexpr int32_t kKindReportDescription = 3;
constexpr int32_t kKindReportTemplate = 21;

// Where the calls of a window and of a report go.
struct STarget {
  uint32_t windowElement;
  uint32_t reportElement;
};
constexpr STarget kWithValues{196, 14};
constexpr STarget kWithoutValue{235, 16};
constexpr STarget kCondition{129, 15};
constexpr uint32_t kTruthConfirmation = 152;

// Kinds of the objects of the call by object kind, and where each goes.
enum : int32_t { kObjectOfWindows = 0, kObjectOf31 = 1, kObjectOfReports = 2 };
constexpr uint32_t kObjectWindowElement = 117, kObject31Element = 53, kObjectReportElement = 17;

// A first argument that is neither a window nor a report: the error names
// the function called (the machine's element in the call record) and the
// running project.
void ReportNotAWindowOrReport(const SBuiltinCall& call, CComponentBase* library) {
  CRefString function;
  ElementNameOfNumber(&function, int32_t(call.nElement));
  const CProjectDescription* description = pRunningDescription();
  SetHeldError(library, kErrUnknownWindowOrReport, pszOrEmpty(function.pszGet()),
               description ? description->Name().c_str() : u"");
}

// The first argument of the call: an element handle (one reference) or,
// for a name, the element it resolves to; null after reporting the name.
void* pFirstElement(const SBuiltinCall& call, CComponentBase* library) {
  CStackEntry& first = call.pContext->m_pStackTop[-int32_t(call.nArgCount)];
  if (first.nKind() == kSlotElement) {
    void* element = first.pPointer();
    if (element) ElementServices().AddRef(element);
    return element;
  }
  CRefString name;
  first.nToRefString(&name, 0);
  const char16_t* text = pszOrEmpty(name.pszGet());
  void* element = nullptr;
  if (nResolveElementName(call.pContext, &element, text, true, kDottedAnyChild, true) != kNameFound || !element) {
    ReportNotAWindowOrReport(call, library);
    return nullptr;
  }
  return element;
}

// A window goes to the control library, a report to the report component.
void ForwardWindowOrReport(SBuiltinCall& call, CComponentBase* library, const STarget& target) {
  if (call.nArgCount == 0) {
    ReportNotAWindowOrReport(call, library);
    return;
  }
  void* element = pFirstElement(call, library);
  if (!element) return;
  const bool report = bIsReportKind(ElementServices().nElementKind(element));
  ElementServices().Release(element);
  if (report)
    ForwardCall(call, library, kComponentOfReports, target.reportElement);
  else
    ForwardCall(call, library, kComponentOfWindows, target.windowElement);
}

bool bRunsWithoutUserInterface() {
  const CVM* vm = CVM::pGet();
  return vm && vm->bNoUserInterface();
}

}  // namespace

void ForwardCall(SBuiltinCall& call, CComponentBase* library, uint32_t component, uint32_t element) noexcept {
  call.nComponent = component;
  call.nElement = element;
  if (CXError* error = pCallError(library)) {
    error->Reset();
    error->nLevel = kBuiltinForward;
  }
}

bool bIsReportKind(int32_t kind) noexcept { return kind == kKindReportDescription || kind == kKindReportTemplate; }

void ForwardWithValues(SBuiltinCall* call, CComponentBase* library, void**) {
  ForwardWindowOrReport(*call, library, kWithValues);
}

void ForwardWithoutValue(SBuiltinCall* call, CComponentBase* library, void**) {
  ForwardWindowOrReport(*call, library, kWithoutValue);
}

void ForwardByObjectKind(SBuiltinCall* call, CComponentBase* library, void**) {
  int32_t kind = -1;
  if (call->nArgCount) {
    CStackEntry& first = call->pContext->m_pStackTop[-int32_t(call->nArgCount)];
    if (first.nKind() == kSlotValueObject && first.pPointer()) kind = ElementServices().nObjectKind(first.pPointer());
  }
  switch (kind) {
    case kObjectOfWindows: ForwardCall(*call, library, kComponentOfWindows, kObjectWindowElement); return;
    case kObjectOf31: ForwardCall(*call, library, kComponentOfObjects31, kObject31Element); return;
    case kObjectOfReports: ForwardCall(*call, library, kComponentOfReports, kObjectReportElement); return;
    default:
      if (bRunsWithoutUserInterface())
        ForwardCall(*call, library, kComponentOfObjects31, kObject31Element);
      else
        ForwardCall(*call, library, kComponentOfWindows, kObjectWindowElement);
  }
}

void EvaluateCondition(SBuiltinCall* call, CComponentBase* library, void**) {
  // The condition is evaluated by the component of the current window.
  void* window = call->pContext->m_pWindowElement;
  const bool report = window && bIsReportKind(ElementServices().nElementKind(window));
  ForwardCall(*call, library, report ? kComponentOfReports : kComponentOfWindows,
              report ? kCondition.reportElement : kCondition.windowElement);
}

void ConfirmTruthValue(SBuiltinCall* call, CComponentBase* library, void**) {
  ForwardCall(*call, library, kComponentOfWindows, kTruthConfirmation);
}
