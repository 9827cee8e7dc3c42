#pragma once
// The frame every language function of the machine runs in: the call
// context the interpreter builds (its execution context, the component and
// element called, the syntax chosen and the argument count), the argument
// block of converted arguments, the result entry below the arguments and
// the library object's error object through which a handler reports a
// failure.
#include <cstdint>
#include <string>

#include "vm/interpreter/elements/ElementCallRecords.h"

class CComponentBase;
class CRefString;
class CTypedValue;
class CXError;
class IElement;
class IVariable;
struct CStackEntry;

using SBuiltinCall = CElementCallRecord;
using BuiltinHandlerFn = ElementHandlerFn;

// Error levels a handler leaves behind: a non-fatal error the program may
// read and a fatal error.
enum : int32_t {
  kBuiltinNonFatal = 2,
  kBuiltinFatal = 3,
};

// Argument readers of the argument block (position from 0). A missing
// argument reads as 0, false or the empty text.
int32_t nIntArgument(void* const* arguments, uint32_t position) noexcept;
// The integer at the position when the call gave it, else the fallback.
int32_t nOptionalIntArgument(const SBuiltinCall& call, void* const* arguments, uint32_t position,
                             int32_t fallback) noexcept;
bool bTruthArgument(void* const* arguments, uint32_t position) noexcept;
// The text of a wide-text argument; null when missing.
const CRefString* pTextArgument(void* const* arguments, uint32_t position) noexcept;
// The same as a string, empty when missing (throws when memory runs out).
std::u16string TextArgument(void* const* arguments, uint32_t position);
// The variable of an argument passed by reference (its stack slot); null
// for any other argument.
IVariable* pVariableArgument(void* const* arguments, uint32_t position) noexcept;
// A copy of the value of an argument taken as it is (signature code 73:
// the typed value the call made from its slot); false when the call gave
// none.
bool bValueArgument(const SBuiltinCall& call, void* const* arguments, uint32_t position, CTypedValue* value) noexcept;
// The instance of one of the machine's own types that an object argument
// holds (its slot dereferenced in place; no count taken), or null.
IElement* pObjectArgument(const SBuiltinCall& call, void* const* arguments, uint32_t position) noexcept;

// Arguments beyond the declared ones stay on the evaluation stack, the last
// one on top: their count and the n-th of them (from 0).
uint32_t nFurtherArgumentCount(const SBuiltinCall& call, uint32_t declared) noexcept;
CStackEntry& FurtherArgument(const SBuiltinCall& call, uint32_t declared, uint32_t n) noexcept;

// The result setters: the value goes into the entry just below the
// arguments, which stays when the arguments are removed.
CStackEntry& ResultEntry(const SBuiltinCall& call) noexcept;
void SetIntResult(const SBuiltinCall& call, int32_t value) noexcept;
void SetTruthResult(const SBuiltinCall& call, bool value) noexcept;
void SetTextResult(const SBuiltinCall& call, const CRefString& text) noexcept;
void SetEmptyTextResult(const SBuiltinCall& call) noexcept;

// The library object's error object (null without one).
CXError* pCallError(CComponentBase* library) noexcept;
// Resets the library object's error object and sets error id of the
// machine's error table with its message parameters.
void SetHeldError(CComponentBase* library, uint32_t id, ...) noexcept;
// The error the library object holds becomes non-fatal (level 2).
void MarkNonFatal(CComponentBase* library) noexcept;

// The handler of the syntaxes that are not available on this platform: it
// does nothing and stores no result.
void NotAvailableHere(SBuiltinCall* call, CComponentBase* library, void** arguments);
