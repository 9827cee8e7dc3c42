#pragma once
// The language functions that hand their call on to an element of another
// component: the control library (component 1) for windows and objects,
// the report component (21) for reports, component 31 for its objects. The
// handler names the element in the call context and leaves the level that
// makes the interpreter call it with the same arguments.
#include "vm/builtins/frame/BuiltinFrame.h"

// Components the calls are handed on to.
enum : uint32_t {
  kComponentOfWindows = 1,
  kComponentOfReports = 21,
  kComponentOfObjects31 = 31,
};
// The level that makes the interpreter call the element named in the call
// context in place of the one called.
constexpr int32_t kBuiltinForward = 0x40000010;
// Error of a name that is neither a window nor a report.
constexpr uint32_t kErrUnknownWindowOrReport = 5005;

// Names the element of the component in the call context and leaves the
// forwarding level on the library object's error object.
void ForwardCall(SBuiltinCall& call, CComponentBase* library, uint32_t component, uint32_t element) noexcept;

// Element kinds of reports.
bool bIsReportKind(int32_t kind) noexcept;

void ForwardWithValues(SBuiltinCall* call, CComponentBase* library, void** arguments);
void ForwardWithoutValue(SBuiltinCall* call, CComponentBase* library, void** arguments);
void ForwardByObjectKind(SBuiltinCall* call, CComponentBase* library, void** arguments);
void EvaluateCondition(SBuiltinCall* call, CComponentBase* library, void** arguments);
void ConfirmTruthValue(SBuiltinCall* call, CComponentBase* library, void** arguments);
