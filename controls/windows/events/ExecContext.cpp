/*
 * Wraps the machine's context operations as typed functions, each making one call through
 * CallNumberedOperation with an operation's place in the table. The context is an untyped pointer
 * handed on as it is, so it must be a live context. The argument types written out in the template
 * lists fix how the words are passed; the compiler cannot check them against the machine, so they
 * have to change together with the operation. A run is prepared by separate calls, the current
 * object, the result receiver and the pushed values, before bRunEventCode or bRunProcedure uses
 * them.
 */
#include "controls/windows/events/ExecContext.h"

#include "common/component/NumberedOperation.h"

namespace exec_context {

void AddRef(void* context) noexcept { CallNumberedOperation<void>(context, kAddRef); }

void Release(void* context) noexcept { CallNumberedOperation<void>(context, kRelease); }

// The answer is taken as a full word and compared with zero, so any non-zero word counts as true.
bool bRegionalInputMasks(void* context, SRegionalInputMasks* masks) noexcept {
  return CallNumberedOperation<uintptr_t, SRegionalInputMasks*>(context, kRegionalInputMasks, masks) != 0;
}

bool bPushValue(void* context, const CTypedValue& value, CXError* error) noexcept {
  return CallNumberedOperation<bool, const CTypedValue*, CXError*>(context, kPushTypedValue, &value, error);
}

void SetResultReceiver(void* context, CTypedValue* value) noexcept {
  CallNumberedOperation<void>(context, kSetResultReceiver, value);
}

// The operation takes a second word besides the object, passed as 0 for every caller.
void SetCurrentObject(void* context, void* object) noexcept {
  CallNumberedOperation<void, void*, uintptr_t>(context, kSetCurrentObject, object, uintptr_t(0));
}

// The operation's number is dropped and no error object is given, so callers do not learn of a
// failed attachment.
void AttachWindow(void* context, void* window) noexcept {
  CallNumberedOperation<int32_t, void*, uint32_t, CXError*>(context, kAttachWindow, window, 0u, nullptr);
}

void ClearNamedObjects(void* context) noexcept { CallNumberedOperation<void>(context, kClearNamedObjects); }

bool bRunEventCode(void* context, void* codeOwner, uint32_t code, uint32_t event, CXError* error,
                   uint32_t parameterCount) noexcept {
  // The operation needs a place for this flag, but its value is not passed on: the result alone
  // tells how the run went.
  bool handled = false;
  return CallNumberedOperation<bool, void*, uint32_t, uint32_t, CXError*, uint32_t, bool*>(
      context, kRunEventCode, codeOwner, code, event, error, parameterCount, &handled);
}

bool bHasEventCode(void* context, void* codeOwner, uint32_t code, uint32_t event) noexcept {
  // The object word travels as the low word of the code's element number.
  const auto element = uint32_t(reinterpret_cast<uintptr_t>(codeOwner));
  // Unlike bRunEventCode, which passes the whole pointer, this operation takes 32 bits: an owner
  // word of 0x512345678 goes in as 0x12345678.
  return CallNumberedOperation<bool, uint32_t, uint32_t, uint32_t>(context, kCodeExists, element, code, event);
}

// All arguments are widened to machine words, the pointers included. The physical name, option
// word and flags are 0, so the element is asked for by its logical name.
CXError* pRequestElement(void* context, const char16_t* name, uint32_t kind, CBinaryStream* destination) noexcept {
  // The words: logical name, physical name, destination, kind, option word, flags.
  const uintptr_t answer = CallNumberedOperation<uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t,
                                                 uintptr_t>(context, kMachineRequest, reinterpret_cast<uintptr_t>(name),
                                                            0, reinterpret_cast<uintptr_t>(destination), kind, 0, 0);
  // The answer is itself the error pointer, so a zero word means success here, the reverse of the
  // functions that answer with a truth value.
  return reinterpret_cast<CXError*>(answer);
}

bool bAttachComponentLibrary(void* context, const void* module, uint32_t resource, const uint8_t* data, uint32_t size,
                             CXError* error) noexcept {
  return CallNumberedOperation<uintptr_t, const void*, uint32_t, const uint8_t*, uint32_t, CXError*>(
             context, kAttachComponentLibrary, module, resource, data, size, error) != 0;
}

void RestartWithWindow(void* context, const char16_t* openText) noexcept {
  CallNumberedOperation<void, const char16_t*>(context, kRestartWithWindow, openText);
}

// The operation's first argument is passed as null; the mode alone sets the kinds of new context
// apart.
void* pNewChildContext(void* context, int32_t mode) noexcept {
  return CallNumberedOperation<void*, void*, int32_t>(context, kNewChildContext, nullptr, mode);
}

bool bSetCallResult(void* context, uint32_t argumentCount, const void* value, uint32_t typeCode) noexcept {
  return CallNumberedOperation<bool, uint32_t, const void*, uint32_t>(context, kSetStackValue, argumentCount, value,
                                                                      typeCode);
}

bool bArgumentValue(void* context, uint32_t position, uint32_t count, CTypedValue* value, CXError* error) noexcept {
  return CallNumberedOperation<bool, uint32_t, uint32_t, CTypedValue*, CXError*>(context, kArgumentValue, position,
                                                                                 count, value, error);
}

// The numbers parameter is a plain pointer despite its [3], so the caller must supply room for
// three. The event number and the code flag are taken into locals and dropped.
bool bFindProcedure(void* context, const char16_t* name, uint32_t numbers[3], CXError* error) noexcept {
  uint32_t event = 0;
  bool hasCode = false;
  return CallNumberedOperation<bool, const char16_t*, const char16_t*, uint32_t*, uint32_t*, CXError*, bool*>(
      context, kProcedureNumbers, name, nullptr, numbers, &event, error, &hasCode);
}

// The three numbers go in the order bFindProcedure stored them. Outcomes 0 and 1 both give true,
// so a caller cannot tell a procedure that ran from one where nothing ran; an outcome of 2 gives
// false.
bool bRunProcedure(void* context, const uint32_t numbers[3], uint32_t argumentCount, CXError* error) noexcept {
  constexpr int32_t kRan = 0, kNothingRan = 1;
  const int32_t outcome = CallNumberedOperation<int32_t, uint32_t, uint32_t, uint32_t, CXError*, uint32_t, uint32_t>(
      context, kRunWithPendingState, numbers[0], numbers[1], numbers[2], error, argumentCount, 0u);
  return outcome == kRan || outcome == kNothingRan;
}

}  // namespace exec_context
