#pragma once
// The language's view of the native-call options (bits 1, 2 and 4 of the
// word copied into every new description), and the body of the functions
// this platform does not offer.
#include <cstdint>

class CTypedValue;
class CXError;

// Answers the selected option's state before any change, as a boolean; a
// new value, when given, sets (true) or clears (false) it, and one that is
// not a boolean is a conversion failure that changes nothing (false).
// Another selector answers the empty string and changes nothing.
bool bNativeCallOption(uint32_t nSelector, const CTypedValue* pNewValue, CTypedValue* pOut, CXError* pError) noexcept;

// The answer of a function that is not available here: false for the
// selector 2, else the empty string.
void EmptyOrFalseResult(uint32_t nSelector, CTypedValue* pOut) noexcept;
