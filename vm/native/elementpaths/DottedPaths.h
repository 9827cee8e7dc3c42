#pragma once
// Elements named by a dotted path such as "Form.Table[2].Column": the
// shortest run of leading parts that names an element of the project is
// looked up by name, then every part after it is taken as a sub-element of
// the object reached so far, narrowed by the part's index list.
#include <cstdint>

class CExecContext;
class IVariable;

// Answers of ResolveDottedPath.
enum : int32_t {
  kDottedPathFailed = 0,    // the text is no path, or a part after the element failed
  kDottedPathResolved = 1,  // every part was resolved (or no prefix names an element)
};

// Bit of the lookup flags that the element lookup is never given.
inline constexpr uint32_t kDottedPathLookupExcluded = 0x4;

// Releases the object already in *ppOut, then resolves the text. *ppOut
// receives the object reached (one reference for the caller), null when no
// prefix names an element or when a part fails (its error is then in the
// context's error object).
int32_t ResolveDottedPath(CExecContext* pContext, const char16_t* pszText, IVariable** ppOut, uint32_t nFlags) noexcept;
