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

// Lookup flags of CallByPath.
inline constexpr uint32_t kCallByPathLookup = 0x1;

// Resolves the path (lookup flags 1) and runs the element it reaches; 0
// when it reaches none. An element's call is its slot 77, which every
// element class that overrides it gives as a reset of the value (a variable
// re-initialised from its type, an instance reset): a path call never
// resets what it reaches, so the element is refused as the slot's default
// refuses it (1162 with the element's text) and the call answers 0.
// Installed at library start as the context's path call.
int32_t CallByPath(CExecContext* pContext, const char16_t* pszPath) noexcept;
