#pragma once
// The context's call of an element named by a dotted path: the resolver of
// dotted paths installs it at library start; until then a path names
// nothing and the call answers 0.
#include <cstdint>

class CExecContext;

// Resolves the path and runs the element it names; answers the run's
// result, 0 when the path names no element.
using PathCaller = int32_t (*)(CExecContext* pContext, const char16_t* pszPath) noexcept;
void SetPathCaller(PathCaller pfnCaller) noexcept;
