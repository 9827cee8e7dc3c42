#pragma once
// Texts built from a pattern with numbered markers: the stack slots from
// the first to the last index are the arguments, read as texts of the
// pattern's kind (a single list or array argument gives its elements
// instead). A marker followed by decimal digits n stands for argument n
// (nothing when there is no such argument), a marker followed by another
// marker gives one marker, and any other marker stays as it is. The marker is "%", and
// in wide patterns also the full-width U+FF05.
#include <cstdint>

class CExecContext;
class CRefString;
class CXError;

inline constexpr char16_t kFullWidthMarker = u'\uff05';

// Slot k (nFirst <= k <= nLast) lies nLast - k + 1 places below the top.
// False with the error set when an argument has no text of the kind or
// memory runs out (the destination then unchanged).
bool BuildText(CExecContext* pContext, uint32_t nFirst, uint32_t nLast, CRefString* pDest, const char* pszPattern,
               CXError* pError) noexcept;
bool BuildTextWide(CExecContext* pContext, uint32_t nFirst, uint32_t nLast, CRefString* pDest,
                   const char16_t* pszPattern, CXError* pError) noexcept;
