#pragma once
// Bounds checks of two-position members (kind 5): 1-based rows and columns
// against the source's counts. The interpreter calls them too, after a
// two-index read or write answered "row/column out of range", so that the
// error carries the position and the count.
#include <cstdint>

class CExecContext;
class CXError;
class IElement;
class IGridSource;

// 1 when the position may be used, else 0 with error 1154/1155 (rows) or
// 1156/1157 (columns); a failed count answers 0 with its own error.
int32_t bCheckGridRow(IGridSource* pSource, int32_t nRow, CExecContext* pContext, CXError* pError) noexcept;
int32_t bCheckGridColumn(IGridSource* pSource, int32_t nColumn, CExecContext* pContext, CXError* pError) noexcept;
// Both positions checked, then the element at (row - 1, column - 1) with a reference; null on failure.
IElement* pGridElementAt(IGridSource* pSource, int32_t nRow, int32_t nColumn, CExecContext* pContext,
                         CXError* pError) noexcept;
