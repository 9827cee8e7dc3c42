#pragma once
// Creating and storing rows and columns of the two-index members, shared by
// the positional grid (kind 5) and the keyed grid (kind 9). A place is
// either "add" (with the array function's pass-through argument) or a
// 0-based row or column position (a key for the keyed grid). When the
// collection cannot create a line itself and the line's elements are class
// instances, a new instance of that class goes to the instance slot; a
// value that is a fitting instance is stored as a copy.
#include <cstdint>

#include "common/values/CTypedValue.h"
#include "vm/variables/collections/CollectionProtocol.h"

// Where a row or column goes in a positional grid: nAt -1 appends.
struct SGridPlace {
  int32_t nAt = -1;
  bool bAdd() const noexcept { return nAt < 0; }
};

// Where a row or column goes in a keyed grid: no key appends.
struct SKeyedGridPlace {
  const CTypedValue* pKey = nullptr;
  void* pArgument = nullptr;
  bool bAdd() const noexcept { return pKey == nullptr; }
};

enum class EGridLine { kRow, kColumn };

// A new row or column: the collection's own slot, else a new instance of
// the line's element class. *pnPosition receives the 0-based position of an added line.
uint32_t nCreateGridLine(IGridEditor* pEditor, EGridLine line, const SGridPlace& place, int32_t* pnPosition,
                         CCallBlock* pBlock, CXError* pError) noexcept;
uint32_t nCreateGridLine(IKeyedGridEditor* pEditor, EGridLine line, const SKeyedGridPlace& place,
                         int32_t* pnPosition, CCallBlock* pBlock, CXError* pError) noexcept;

// A row or column from a value: pValue (the typed form of the call) that
// fits the line's element class is stored as a copy; else the collection
// converts the running function's argument itself.
uint32_t nStoreGridLine(IGridEditor* pEditor, EGridLine line, const SGridPlace& place, const CStackEntry* pValue,
                        int32_t* pnPosition, CCallBlock* pBlock, CXError* pError) noexcept;
uint32_t nStoreGridLine(IKeyedGridEditor* pEditor, EGridLine line, const SKeyedGridPlace& place,
                        const CStackEntry* pValue, int32_t* pnPosition, CCallBlock* pBlock, CXError* pError) noexcept;
