#pragma once
// The collection functions' adds and inserts on a dynamic array, done by
// the context's array services. Positions are the language's (1-based);
// each answers false with the error set.
#include <cstdint>

class CArray;
class CExecContext;
class CXError;
struct CStackEntry;

// One element (or every element of an array value) at the end; *pResult
// the element count.
bool bAddToArray(CArray& array, const CStackEntry* pValue, CStackEntry* pResult, CExecContext* pContext,
                 CXError* pError) noexcept;
// The same before the position (1 to the row count + 1).
bool bInsertIntoArray(CArray& array, int32_t nPosition, const CStackEntry* pValue, CExecContext* pContext,
                      CXError* pError) noexcept;
// A row with its first elements from the values at the end; *pResult the
// row count.
bool bAddRowToArray(CArray& array, const CStackEntry* pValues, uint32_t nValues, CStackEntry* pResult,
                    CExecContext* pContext, CXError* pError) noexcept;
// The same before the position (1 to the row count + 1).
bool bInsertRowIntoArray(CArray& array, int32_t nPosition, const CStackEntry* pValues, uint32_t nValues,
                         CExecContext* pContext, CXError* pError) noexcept;
