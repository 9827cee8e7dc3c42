#pragma once
// The language functions that compile code given as text: into a
// procedure value, and to run at once (a block of code, or an expression
// whose value is returned). They go through the run-time compiler link.
#include "vm/builtins/frame/BuiltinFrame.h"

class CCompilerLink;
class CCodeModule;

// Errors of the compilations.
enum : uint32_t {
  kErrCompilationFailed = 1054,
  kErrCompilerComponentMissing = 5768,
};

// The link the handlers compile through (null: the application's).
void UseCompilerLink(CCompilerLink* link) noexcept;
// The link the handlers compile through.
CCompilerLink& CompilingLink() noexcept;
// Runs a compiled module in the context, in the scope of the code that
// runs there; the value it returns goes into *value. False when its run
// failed (the error is the context's).
bool bRunModule(CExecContext& context, CCodeModule& module, CTypedValue* value) noexcept;

void CompileProcedure(SBuiltinCall* call, CComponentBase* library, void** arguments);
void CompileAndRun(SBuiltinCall* call, CComponentBase* library, void** arguments);
void EvaluateExpression(SBuiltinCall* call, CComponentBase* library, void** arguments);
