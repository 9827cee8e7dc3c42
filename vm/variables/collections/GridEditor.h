#pragma once
// CGridEditorAdapter: the row and column editing of a two-position
// collection member (kind 5) with an editor, through the virtual machine's
// two-index editing interface. Rows and columns are 1-based here, checked
// against the counts and passed on minus 1; an add answers the new 1-based
// row. New rows and columns the collection cannot make itself are
// instances of the line's element class; values given typed (one value)
// that fit that class are stored as copies. Made per use by pQueryGridEditor and pQueryArrayFunctions; the holder destroys it through Release.
#include <cstdint>

#include "vm/variables/arrays/CollectionInterfaces.h"
#include "vm/variables/collections/CollectionProtocol.h"

class CGridEditorAdapter final : public IArrayRowEditor, public IArrayFunctions {
 public:
  // Takes over the reference to pSource; null (source released) when the
  // collection has no editor or no memory is left.
  static CGridEditorAdapter* pNew(IGridSource* pSource, CExecContext* pContext, CXError* pError) noexcept;

  void Release() noexcept override;
  int32_t nCheck(CXError*) noexcept override { return 1; }
  uint32_t nAddRow(CStackEntry* pResult, CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nAddColumn(CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nInsertRow(int32_t nRow, CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nInsertColumn(int32_t nColumn, CExecContext* pContext, CXError* pError) noexcept override;
  // The value slots: one value is the typed form (an instance may be
  // stored as a copy); otherwise the collection reads the argument itself.
  uint32_t nAddRowValues(const CStackEntry* pValues, uint32_t nValues, CStackEntry* pResult, CExecContext* pContext,
                         CXError* pError) noexcept override;
  uint32_t nAddColumnValues(const CStackEntry* pValues, uint32_t nValues, CExecContext* pContext,
                            CXError* pError) noexcept override;
  uint32_t nInsertRowValues(const CStackEntry* pValues, uint32_t nValues, int32_t nRow, CExecContext* pContext,
                            CXError* pError) noexcept override;
  uint32_t nInsertColumnValues(const CStackEntry* pValues, uint32_t nValues, int32_t nColumn, CExecContext* pContext,
                               CXError* pError) noexcept override;
  uint32_t nDeleteRow(int32_t nRow, CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nDeleteColumn(int32_t nColumn, CExecContext* pContext, CXError* pError) noexcept override;
  // Also the array functions' delete all.
  uint32_t nDeleteAll(CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nSwapOrMoveRows(int32_t nA, int32_t nB, uint32_t nMode, CExecContext* pContext,
                           CXError* pError) noexcept override;
  uint32_t nSwapOrMoveColumns(int32_t nA, int32_t nB, uint32_t nMode, CExecContext* pContext,
                              CXError* pError) noexcept override;

  IArrayRowEditor* pEditorTable() noexcept { return this; }
  IArrayFunctions* pFunctions() noexcept { return this; }

 private:
  CGridEditorAdapter(IGridSource* pSource, IGridEditor* pEditor) noexcept : m_pSource(pSource), m_pEditor(pEditor) {}
  ~CGridEditorAdapter() = default;

  IGridSource* m_pSource;
  IGridEditor* m_pEditor;
};
