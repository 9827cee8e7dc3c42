#pragma once
// The row and column editing table of two-key members (kind 9): the slots
// of the two-index editing interface with row and column keys (any values
// the collection accepts, not bounds-checked) in place of positions. The
// add slots pass the array function's own argument to the collection and
// write no result. A value slot given bTyped may store a fitting instance
// as a copy; else the collection reads the argument itself.
#include <cstdint>

#include "vm/variables/arrays/CollectionInterfaces.h"

class IKeyedArrayRowEditor {
 public:
  virtual void Release() noexcept = 0;
  virtual uint32_t nAddRow(void* pArgument, CExecContext* pContext, CXError* pError) noexcept;  // 1
  virtual uint32_t nAddRowValue(const CStackEntry& value, bool bTyped, void* pArgument, CExecContext* pContext,
                                CXError* pError) noexcept;                                         // 2
  virtual uint32_t nAddColumn(void* pArgument, CExecContext* pContext, CXError* pError) noexcept;  // 3
  virtual uint32_t nAddColumnValue(const CStackEntry& value, bool bTyped, void* pArgument, CExecContext* pContext,
                                   CXError* pError) noexcept;                                                // 4
  virtual uint32_t nInsertRow(const CStackEntry& row, CExecContext* pContext, CXError* pError) noexcept;  // 5
  virtual uint32_t nInsertRowValue(const CStackEntry& value, bool bTyped, const CStackEntry& row,
                                   CExecContext* pContext, CXError* pError) noexcept;                           // 6
  virtual uint32_t nInsertColumn(const CStackEntry& column, CExecContext* pContext, CXError* pError) noexcept;  // 7
  virtual uint32_t nInsertColumnValue(const CStackEntry& value, bool bTyped, const CStackEntry& column,
                                      CExecContext* pContext, CXError* pError) noexcept;                        // 8
  virtual uint32_t nDeleteRow(const CStackEntry& row, CExecContext* pContext, CXError* pError) noexcept;        // 9
  virtual uint32_t nDeleteColumn(const CStackEntry& column, CExecContext* pContext, CXError* pError) noexcept;  // 10
  virtual uint32_t nDeleteAll(CExecContext* pContext, CXError* pError) noexcept;                                 // 11
  // 12, 13: exchanges two rows or columns (mode kCollectionSwap) or moves a to b.
  virtual uint32_t nSwapOrMoveRows(const CStackEntry& a, const CStackEntry& b, uint32_t nMode, CExecContext* pContext,
                                   CXError* pError) noexcept;
  virtual uint32_t nSwapOrMoveColumns(const CStackEntry& a, const CStackEntry& b, uint32_t nMode,
                                      CExecContext* pContext, CXError* pError) noexcept;

 protected:
  ~IKeyedArrayRowEditor() = default;
};
