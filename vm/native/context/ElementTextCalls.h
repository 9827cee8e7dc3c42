#pragma once
// Texts fetched by calling a language element: the element runs with no
// argument and its string result becomes a heap wide string.
#include <cstdint>

class CExecContext;
class CXError;

// Calls the element (component and element number; nPassed is handed on to
// the call as its syntax) with an empty result slot. A string result
// (type 16) is copied into *ppszText, an empty one as an empty text; a
// result of another type leaves *ppszText as it was. Answers true once the
// call is made and its result slot popped; false at once when the call
// fails, the context's error copied into pError (when given).
bool bCallElementForText(CExecContext* pContext, char16_t** ppszText, uint32_t nComponent, uint32_t nElement,
                         uint32_t nPassed, CXError* pError) noexcept;
