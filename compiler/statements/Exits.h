#pragma once
// The statements that leave a routine or deal with errors and exceptions:
// returns with and without values, the result statement, the END label,
// the CASE ERROR and CASE EXCEPTION sections, WHEN EXCEPTION in its two
// forms, EXCEPTION (raise the current one again) and STOP.
#include <cstdint>

#include "compiler/statements/RoutineExitState.h"

class CCodeGenerator;
struct CCompiledType;
struct CAny;
struct CLeaf;
struct CNod;

// Return modes of the values.
enum : int32_t {
  kValuesReturned = 2,
  kValuesAsResult = 3,
};

// Checks and pushes the values of a return or result statement and merges
// their types into the routine's returned type.
void CompileReturnValues(CCodeGenerator& generator, const CNod* statement, int32_t mode) noexcept;
// The descriptors a returned value is checked with (null when not known):
// the declared result's and the value's (a local's declared type).
struct SReturnedDescriptors {
  const CCompiledType* declared = nullptr;
  const CCompiledType* value = nullptr;
};
// Message 502 when the value does not fit the declared type (only when
// checking); answers whether it fits. With both descriptors known, an
// object fits a declared class it derives from or that derives from it, a
// named type the one of its name, an array or container one of the same
// element type (and, for dynamic arrays, of as many dimensions).
bool nCheckReturnedType(CCodeGenerator& generator, bool check, int16_t declared, int16_t value, int32_t detail,
                        const CAny* constant, const CLeaf* position,
                        const SReturnedDescriptors& descriptors = {}) noexcept;
void CompileReturn(CCodeGenerator& generator, const CNod* statement) noexcept;
// When the routine has been compiled: the type it gives back becomes its
// scope's result type. A declared type wins (message 884 when no return
// gave a value); else the returns' type, 50 when they gave none.
void FinishResultType(CCodeGenerator& generator) noexcept;
// Leaves the routine, with the value on the stack (1) or without (0).
void EmitRoutineExit(CCodeGenerator& generator, int32_t withValue) noexcept;
void CompileEndLabel(CCodeGenerator& generator) noexcept;
void CompileCaseError(CCodeGenerator& generator, const CNod* statement) noexcept;
void CompileCaseException(CCodeGenerator& generator, const CNod* statement) noexcept;
void CompileWhenException(CCodeGenerator& generator, const CNod* statement) noexcept;
void CompileRaiseAgain(CCodeGenerator& generator) noexcept;
void CompileStop(CCodeGenerator& generator) noexcept;
void CompileConditionalStop(CCodeGenerator& generator, const CNod* condition) noexcept;
