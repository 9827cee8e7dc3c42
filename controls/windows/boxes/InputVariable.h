#pragma once
// The caller's variable of an input box: the argument the language passes
// by reference, read and written through the machine's context by the
// place of its operation in the table of context operations.
#include <cstdint>

class CTypedValue;
class CXError;

namespace input_variable {

inline constexpr uint32_t kArgVariableValue = 303;

// The current value, with its type, of the variable argument i (from 1)
// of the n the call gives designates; false when it designates none.
bool bRead(void* context, uint32_t i, uint32_t n, CTypedValue* value, CXError* error) noexcept;
// The value into the variable, converted to its type.
bool bWrite(void* context, uint32_t i, uint32_t n, const CTypedValue& value, CXError* error) noexcept;

}  // namespace input_variable
