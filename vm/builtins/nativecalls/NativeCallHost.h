#pragma once
// What the native-call functions hand the native-call engine: the call's
// context, its arguments on the evaluation stack and the library object's
// error object, whose errors they leave non-fatal (MarkNonFatal).
#include "vm/builtins/frame/BuiltinFrame.h"
#include "vm/native/calls/NativeCall.h"

SNativeCallHost NativeCallHost(const SBuiltinCall& call, CComponentBase* library) noexcept;
