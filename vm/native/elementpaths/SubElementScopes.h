#pragma once
// The element the context's names are taken from (its current element)
// moved through the element tree: into a named sub-element or up to the
// parent.
#include <cstdint>

class CExecContext;

inline constexpr uint32_t kErrNoSubElementScope = 2419;  // (scope name, name)
// Flag bit: start again from the element of the running code.
inline constexpr uint32_t kEnterFromCodeScope = 0x1;

// With kEnterFromCodeScope the element that owns the running code becomes
// current first; then a null name goes up to the parent (the top stays
// where it is), a name makes that sub-element current (2419 with the
// current element's name and the name when there is none).
bool EnterSubElement(CExecContext* pContext, const char16_t* pszName, uint32_t nFlags) noexcept;
