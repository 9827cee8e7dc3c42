#pragma once
// The interpreter's array services as the array objects reach them: adding
// elements, inserting rows and searching. The array layer may not call the
// execution context itself, so the machine installs these at library start;
// without them the operations answer "not supported".
#include <cstdint>

class CArray;
class CExecContext;
class CStackEntry;
class CXError;

struct SArrayServiceHooks {
  // One element at the 0-based *pnIndex (-1: the end) holding the value (or
  // every element of an array value); *pnIndex becomes the element count.
  // The new element, null on error.
  uint8_t* (*pfnAddElements)(CArray* pArray, int32_t* pnIndex, const CStackEntry* pValue, CExecContext* pContext,
                             CXError* pError) noexcept = nullptr;
  // A row at the 0-based index (-1: the end) with the values; the size of
  // the first dimension, 0 on error.
  int32_t (*pfnInsertRow)(CArray* pArray, int32_t nIndex, const CStackEntry* pValues, uint32_t nCount,
                          CExecContext* pContext, CXError* pError) noexcept = nullptr;
  // A search of the type over the operands (converted in place), from and
  // into the caller's state; *pnIndex the 0-based row or -1.
  bool (*pfnSearch)(CArray* pArray, int32_t nType, CStackEntry* pOperands, uint32_t nOperands, int32_t* pnState,
                    int32_t* pnIndex, CExecContext* pContext, CXError* pError) noexcept = nullptr;
};

void SetArrayServiceHooks(const SArrayServiceHooks& hooks) noexcept;
const SArrayServiceHooks& ArrayServiceHooks() noexcept;
