/*
 * Implements the language functions that raise and read errors, manage handling records and switch
 * assertions. Raising a user error fills the library object's error object, while propagation
 * builds a separate error and hands it to the context. Handling records are made and checked
 * first, then pushed on one of two lists of the running code, whose head the drop functions take
 * as the newest. The assertion switch is shared by the whole process and reaches the interpreter
 * through a hook set during static initialisation.
 */
#include "vm/builtins/errors/ErrorFunctions.h"

#include <atomic>
#include <cstdint>
#include <new>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/loops/DatabaseBrowse.h"
#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/builtins/trace/TraceWriters.h"
#include "vm/startup/errors/ErrorProperties.h"
#include "vm/types/values/OperatorErrors.h"

namespace {

// Atomic, so threads can read and set the switch without a lock.
std::atomic<bool> gAssertionsOn{false};

void SetPropertyResult(const SBuiltinCall& call, const SErrorPropertyValue& value) noexcept {
  if (value.kind == SErrorPropertyValue::kInteger) {
    // Values that fit stay 32-bit integers; 2147483648, one above INT32_MAX, is returned as a
    // 64-bit one.
    if (value.integer >= INT32_MIN && value.integer <= INT32_MAX) {
      SetIntResult(call, int32_t(value.integer));
    } else {
      const int64_t wide = value.integer;
      call.pContext->SetStackValue(call.nArgCount, &wide, kTypeInt64);
    }
    return;
  }
  CRefString text;
  // A property that is neither integer nor text leaves the string empty, so the program reads
  // empty text.
  if (value.kind == SErrorPropertyValue::kText) text.nAssignWide(value.text.data(), int32_t(value.text.size()));
  SetTextResult(call, text);
}

void ReadItemOf(const SBuiltinCall& call, void** arguments, const CXError& error) noexcept {
  const int32_t item = nOptionalIntArgument(call, arguments, 0, kDefaultErrorItem);
  const int32_t index = nOptionalIntArgument(call, arguments, 1, 0);
  // An exception must not leave this noexcept function, which would end the process; the program
  // gets empty text instead.
  try {
    SetPropertyResult(call, ErrorProperty(error, uint32_t(item), index));
  } catch (...) {
    SetEmptyTextResult(call);
  }
}

bool bIsDatabaseError(int32_t code) noexcept {
  return code >= kFirstDatabaseErrorCode && code <= kLastDatabaseErrorCode;
}

// Fills the error object with a user error: its code, its message and level.
void SetUserError(CXError& error, int32_t code, const CRefString* message, int32_t level) noexcept {
  // Cleared first, so that nothing of an earlier error mixes with the new one.
  error.Reset();
  error.SetModule(VmModuleInfo(), true);
  error.nCode = code;
  error.nShownCode = code;
  const char16_t* text = message ? message->pszGet() : nullptr;
  error.AssignText(&error.pszMessage, text ? text : u"");
  error.nLevel = level;
}

bool bIsUserErrorCode(int32_t code) noexcept { return code >= kFirstUserErrorCode && code <= kLastUserErrorCode; }

const CRefString* pMessageArgument(const SBuiltinCall& call, void** arguments) noexcept {
  // Null when the program passed the code alone; SetUserError then stores an empty message.
  return call.nArgCount >= 2 ? pTextArgument(arguments, 1) : nullptr;
}

void RaiseUserError(const SBuiltinCall& call, CComponentBase* library, void** arguments, int32_t level,
                    uint32_t outOfRange) noexcept {
  const int32_t code = nIntArgument(arguments, 0);
  CXError* error = pCallError(library);
  if (!error) return;
  // Codes 1 to 1000 are accepted. For 1001 the error given in outOfRange is reported instead, with
  // the refused code as its argument.
  if (!bIsUserErrorCode(code)) {
    SetHeldError(library, outOfRange, code);
    return;
  }
  SetUserError(*error, code, pMessageArgument(call, arguments), level);
}

// A record made from the arguments by the context; null when it refused
// (its error then in the library object's error object).
CHandlingRecord* pNewHandlingRecord(const SBuiltinCall& call, CComponentBase* library, void** arguments,
                                    uint32_t action, const char16_t* message) noexcept {
  // The non-throwing form lets a lack of memory be reported as an error of the library object.
  auto* record = new (std::nothrow) CHandlingRecord;
  if (!record) {
    SetHeldError(library, kErrNoMemory);
    return nullptr;
  }
  const bool withValue = call.nArgCount > 1;
  CTypedValue value;
  // The value is optional and goes to the context as null when absent. If reading it or setting
  // the record fails, the record is deleted here; on success it belongs to the caller.
  if ((withValue && !bValueArgument(call, arguments, 1, &value)) ||
      !call.pContext->bSetHandlingRecord(record, action, withValue ? &value : nullptr, message,
                                         pCallError(library))) {
    delete record;
    return nullptr;
  }
  return record;
}

void DropNewestRecord(CHandlingRecord** head, bool keepLast) noexcept {
  CHandlingRecord* newest = *head;
  // With keepLast, a list of two records loses one, and a second call changes nothing.
  if (!newest || (keepLast && !newest->m_pNext)) return;
  *head = newest->m_pNext;
  delete newest;
}

}  // namespace

// The current error: in the handler of an exception block the error the
// handler took, else the last error reported.
void ReadErrorInfo(SBuiltinCall* call, CComponentBase*, void** arguments) {
  CExecContext* context = call->pContext;
  SThreadRecord* thread = context->m_pThread;
  // The thread's exception is chosen when the thread is in a handler and the exception really
  // holds an error. Taking a reference lets the completion below change the stored error itself.
  CXError& error = thread && thread->m_nExceptionState == kExceptionInHandler && thread->m_clException.bIsError()
                       ? thread->m_clException
                       : context->m_clError2;
  // Database errors are completed before the item is read, so that the item comes from the
  // completed error.
  if (bIsDatabaseError(error.nCode) && context->m_pDatabaseContext) context->m_pDatabaseContext->CompleteError(&error);
  ReadItemOf(*call, arguments, error);
}

void ReadExceptionInfo(SBuiltinCall* call, CComponentBase*, void** arguments) {
  // Unlike ReadErrorInfo, this reads the thread's exception whether or not a handler is running,
  // and does not complete database errors.
  const SThreadRecord* thread = call->pContext->m_pThread;
  if (!thread) {
    SetEmptyTextResult(*call);
    return;
  }
  ReadItemOf(*call, arguments, thread->m_clException);
}

// Differs from the non-fatal form in the level and in the error reported for a code out of range.
void RaiseFatalUserError(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  RaiseUserError(*call, library, arguments, kBuiltinFatal, kErrFatalUserCodeOutOfRange);
}

void RaiseNonFatalUserError(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  RaiseUserError(*call, library, arguments, kBuiltinNonFatal, kErrNonFatalUserCodeOutOfRange);
}

void PropagateUserError(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const int32_t code = nIntArgument(arguments, 0);
  if (!bIsUserErrorCode(code)) {
    SetHeldError(library, kErrPropagatedUserCodeOutOfRange, code);
    return;
  }
  // The error is a local object, so the library object's own error is left alone unless the code
  // is out of range. It ceases to exist when this function returns.
  CXError error(VmModuleInfo());
  SetUserError(error, code, pMessageArgument(*call, arguments), kPropagatedUserErrorLevel);
  call->pContext->HandleSpecialLevel(&error);
}

void AddErrorHandling(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  CRunningCode* code = call->pContext->m_pCodeInstance;
  if (!code) return;
  const uint32_t action = nErrorFunctionAction(uint32_t(nIntArgument(arguments, 0)));
  const CRefString* message = call->nArgCount >= 3 ? pTextArgument(arguments, 2) : nullptr;
  CHandlingRecord* record = pNewHandlingRecord(*call, library, arguments, action, message ? message->pszGet() : nullptr);
  if (!record) return;
  // From here the list owns the record, and DropNewestRecord deletes it.
  SCodeHandling::Push(&code->m_handling.pErrorRecords, record);
  // Tests one bit of the element type: 0x18 & 0x8 is 0x8, so the handler instance is held, while
  // 0x10 gives 0 and it is not.
  if (code->m_pBlock && (code->m_pBlock->nElementType & kContextWideHandling)) call->pContext->HoldErrorHandlerInstance();
}

void AddExceptionHandling(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  CRunningCode* code = call->pContext->m_pCodeInstance;
  if (!code) return;
  // The action is used as passed, without the translation that error handling applies, and there
  // is no message argument.
  CHandlingRecord* record = pNewHandlingRecord(*call, library, arguments, uint32_t(nIntArgument(arguments, 0)), nullptr);
  if (record) SCodeHandling::Push(&code->m_handling.pExceptionRecords, record);
}

void DropErrorHandling(SBuiltinCall* call, CComponentBase*, void**) {
  // Passing false lets the list become empty, whereas exception handling keeps its last record.
  if (CRunningCode* code = call->pContext->m_pCodeInstance) DropNewestRecord(&code->m_handling.pErrorRecords, false);
}

void DropExceptionHandling(SBuiltinCall* call, CComponentBase*, void**) {
  if (CRunningCode* code = call->pContext->m_pCodeInstance) DropNewestRecord(&code->m_handling.pExceptionRecords, true);
}

void AssertionSwitch(SBuiltinCall* call, CComponentBase*, void** arguments) {
  // Read before the switch changes, since the function returns the earlier state. Without an
  // argument form (syntax 0) it just reports it.
  const bool before = bAssertionsOn();
  if (call->nSyntax >= 1) SetAssertionsOn(bTruthArgument(arguments, 0));
  SetTruthResult(*call, before);
}

bool bAssertionsOn() noexcept { return gAssertionsOn.load(); }
// The interpreter's assertion guards read the switch and the trace switch.
namespace {
bool bAssertionsOrTraceOn() noexcept { return bAssertionsOn() || bTraceSwitchOn(); }
}  // namespace
// The initialiser is there for its side effect: the comma expression installs the hook and then
// yields true. Code that runs earlier in static initialisation does not yet find this hook.
[[maybe_unused]] const bool gbAssertionsHooked = (InterpreterHooks().bAssertionsOn = bAssertionsOrTraceOn, true);
void SetAssertionsOn(bool on) noexcept { gAssertionsOn.store(on); }
