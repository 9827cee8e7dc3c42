#pragma once
// The method interfaces of arrays (A to F) and their binding: each binding
// makes a small object that holds one reference to the array and forwards
// the language's array functions to it. A holder keeps one interface
// pointer and releases the one it held before.
#include <cstdint>

#include "vm/variables/arrays/CollectionInterfaces.h"

class CArray;
class IRandomBetween;

// The binders answer 1 on success, 0 on failure (error set).
// A: after the validity check; a null array binds nothing and succeeds.
int32_t nBindCollectionInfo(CArray* pArray, ICollectionInfo** ppHolder, CXError* pError) noexcept;
// B: kind-4 arrays are refused (2344).
int32_t nBindArrayFunctions(CArray* pArray, IArrayFunctions** ppHolder, CXError* pError) noexcept;
// C: 2 (not applicable) unless the holder expects an array value (fixed or dynamic); kind 4
// refused (2344), and any dimension count but one (2309).
int32_t nBindBulkInsert(CArray* pArray, uint16_t nExpectedCode, IBulkInsert** ppHolder, CXError* pError) noexcept;
// D: one dimension required (2309).
int32_t nBindElementReader(CArray* pArray, IElementReader** ppHolder, CXError* pError) noexcept;
// E: kind 4 refused (2344), one dimension required (2309).
int32_t nBindArrayEditor(CArray* pArray, IArrayEditor** ppHolder, CXError* pError) noexcept;
// F: kind 4 refused (2344), two dimensions required (2330).
int32_t nBindRowEditor(CArray* pArray, IArrayRowEditor** ppHolder, CXError* pError) noexcept;

// The random source of the shuffle (slot B14): the standard functions'
// random object once it is known; until then a generator of this library.
void SetShuffleRandomSource(IRandomBetween* pRandom) noexcept;
