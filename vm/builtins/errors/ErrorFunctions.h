#pragma once
// The language functions with which a program raises and reads errors and
// switches its assertions.
#include "vm/builtins/frame/BuiltinFrame.h"
#include "vm/interpreter/loops/DatabaseBrowse.h"

// User error codes a program may raise.
constexpr int32_t kFirstUserErrorCode = 1;
constexpr int32_t kLastUserErrorCode = 1000;

// Errors of the machine's table these functions report.
enum : uint32_t {
  kErrFatalUserCodeOutOfRange = 1097,
  kErrNonFatalUserCodeOutOfRange = 1128,
  kErrPropagatedUserCodeOutOfRange = 1175,
};

// The item a program reads when it names none (the message).
constexpr int32_t kDefaultErrorItem = 1;
// The level of an error handed to the context's propagation: the project's
// listener of that level receives it.
constexpr int32_t kPropagatedUserErrorLevel = 0x10004;
// Bit of a code's element-type word: its error handling holds for the whole
// context.
constexpr uint32_t kContextWideHandling = 0x8;

// An item of the last error, or of the exception being handled: item,
// then index (0 or 1 the error itself, n its n-th nested error).
void ReadErrorInfo(SBuiltinCall* call, CComponentBase* library, void** arguments);
void ReadExceptionInfo(SBuiltinCall* call, CComponentBase* library, void** arguments);
void RaiseFatalUserError(SBuiltinCall* call, CComponentBase* library, void** arguments);
void RaiseNonFatalUserError(SBuiltinCall* call, CComponentBase* library, void** arguments);
void PropagateUserError(SBuiltinCall* call, CComponentBase* library, void** arguments);
// A new handling record of the calling code's errors (action, value,
// message) or of its exceptions (action, value).
void AddErrorHandling(SBuiltinCall* call, CComponentBase* library, void** arguments);
void AddExceptionHandling(SBuiltinCall* call, CComponentBase* library, void** arguments);
// Drops the newest record of the calling code's errors (nothing when there
// is none) or of its exceptions (never the last one).
void DropErrorHandling(SBuiltinCall* call, CComponentBase* library, void** arguments);
void DropExceptionHandling(SBuiltinCall* call, CComponentBase* library, void** arguments);
void AssertionSwitch(SBuiltinCall* call, CComponentBase* library, void** arguments);

// The process-wide assertion switch (off until a program or a project
// turns it on).
bool bAssertionsOn() noexcept;
void SetAssertionsOn(bool on) noexcept;
