#pragma once
// The language functions that call a procedure named by a text: by a name
// and a procedure kind, and by a composite name (an element and its
// member). The further arguments of the call become the procedure's own
// arguments and the procedure's result becomes the function's result.
#include <string>

#include "vm/builtins/frame/BuiltinFrame.h"

// Procedure kinds of the call by name and kind.
enum : int32_t {
  kProcedureKindNone = 0,
  kProcedureKindGlobal = 8,
  kProcedureKindLocal = 9,
  kProcedureKindAny = 10,
};
// Errors of the calls by name.
enum : uint32_t {
  kErrInvalidProcedureKind = 1061,
};

// Calls the procedure of the owner (empty: any) and name with the call's
// arguments beyond the declared ones; its result goes into the call's
// result entry. A failure moves the execution context's error into the
// library object's error object. True when the procedure ran.
bool bCallWithFurtherArguments(const SBuiltinCall& call, CComponentBase* library, uint32_t declared,
                               const std::u16string& name, const std::u16string& owner) noexcept;

void CallByNameAndKind(SBuiltinCall* call, CComponentBase* library, void** arguments);
void CallByCompositeName(SBuiltinCall* call, CComponentBase* library, void** arguments);
