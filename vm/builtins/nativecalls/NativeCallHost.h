#pragma once
// What the native-call functions hand the native-call engine: the call's
// context, its arguments on the evaluation stack and the library object's
// error object, whose errors they leave non-fatal (MarkNonFatal); and the
// "API" description an argument holds.
#include "vm/builtins/frame/BuiltinFrame.h"
#include "vm/native/calls/NativeCall.h"

class CApiDescription;

SNativeCallHost NativeCallHost(const SBuiltinCall& call, CComponentBase* library) noexcept;

// The "API" description the argument at that position holds, or null.
const CApiDescription* pDescriptionArgument(const SBuiltinCall& call, void** arguments, uint32_t position) noexcept;
