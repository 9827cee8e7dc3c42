#pragma once
// Indexing an associative array from the interpreter: a key, a key and an
// occurrence number (1-based in the language), or a key followed by
// further indexes that apply to the element. The two fast paths read or
// assign the designated element directly.
#include <cstdint>

class CAssociativeArray;
class CExecContext;
class CTypedValue;
class CXError;
struct CStackEntry;

// The indexes of an access: evaluated stack entries, or constants when
// none were evaluated.
struct SIndexList {
  uint32_t nCount = 0;
  const CStackEntry* pEvaluated = nullptr;
  uint32_t nConstants = 0;
  const int32_t* pConstants = nullptr;
};

enum : int {
  kIndexesDesignate = 0,  // the key (and occurrence) designate an element
  kIndexesFailed = 1,     // error set
  kIndexesGoFurther = 3,  // further indexes apply to the element: take the general path
};

// Index i: the evaluated entry, or a 32-bit integer entry holding constant i.
void GetIndex(const SIndexList& list, uint32_t i, CStackEntry* pOut) noexcept;

// Reads the key (normalised, and as given when pGivenKey is not null) and
// the 0-based occurrence (-1 when none).
int nParseIndexes(CAssociativeArray& array, const SIndexList& list, CTypedValue* pKey, CTypedValue* pGivenKey,
                  int32_t* pnOccurrence, CExecContext* pContext, CXError* pError) noexcept;
int nGetByIndexes(CAssociativeArray& array, CStackEntry* pOut, const SIndexList& list, CExecContext* pContext,
                  CXError* pError) noexcept;
int nSetByIndexes(CAssociativeArray& array, const CStackEntry& value, const SIndexList& list,
                  CExecContext* pContext, CXError* pError) noexcept;
