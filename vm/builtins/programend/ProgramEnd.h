#pragma once
// The language functions that end the program: each hands the machine its
// end request (message, end value) and leaves the level that stops the
// running code.
#include "vm/builtins/frame/BuiltinFrame.h"

// Level that ends the program after the call.
constexpr int32_t kBuiltinEndProgram = 0x40000004;
// Answers of the end-mark query.
enum : int32_t { kEndNotMarked = 1, kEndMarked = 2 };

void EndWithTexts(SBuiltinCall* call, CComponentBase* library, void** arguments);
void EndWithValue(SBuiltinCall* call, CComponentBase* library, void** arguments);
void EndWithError(SBuiltinCall* call, CComponentBase* library, void** arguments);
void QueryEndMark(SBuiltinCall* call, CComponentBase* library, void** arguments);

// The end mark that the end with a value sets.
bool bEndMarked() noexcept;
void ClearEndMark() noexcept;
