#pragma once
// The language functions with which a program raises and reads errors and
// switches its assertions.
#include "vm/builtins/frame/BuiltinFrame.h"

// User error codes a program may raise.
constexpr int32_t kFirstUserErrorCode = 1;
constexpr int32_t kLastUserErrorCode = 1000;

// Errors of the machine's table these functions report.
enum : uint32_t {
  kErrFatalUserCodeOutOfRange = 1097,
  kErrNonFatalUserCodeOutOfRange = 1128,
};

// Items of an error that a program reads.
enum : int32_t {
  kErrorItemCode = 0,
  kErrorItemDetail = 3,  // the part of the message after its first CR LF
  kErrorItemFullText = 19,
};

void ReadErrorInfo(SBuiltinCall* call, CComponentBase* library, void** arguments);
void RaiseFatalUserError(SBuiltinCall* call, CComponentBase* library, void** arguments);
void RaiseNonFatalUserError(SBuiltinCall* call, CComponentBase* library, void** arguments);
void AssertionSwitch(SBuiltinCall* call, CComponentBase* library, void** arguments);

// The process-wide assertion switch (off until a program or a project
// turns it on).
bool bAssertionsOn() noexcept;
void SetAssertionsOn(bool on) noexcept;
