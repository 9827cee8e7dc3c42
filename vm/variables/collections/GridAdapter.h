#pragma once
// The two-index collection members seen through the counting interface
// (their count is the row count) and described as two-dimensional array
// types: CGridAdapter for two-position members (kind 5), CKeyedGridAdapter
// for two-key members (kind 9), which are also searched by column keys,
// sorted and cleared. A keyed grid holds the element reader of the
// instance's one-index default member (null when the class has none),
// through which its rows are read as instances. Made per use by the
// queries; the holder destroys them through Release.
#include <cstdint>

#include "vm/variables/arrays/CollectionInterfaces.h"
#include "vm/variables/collections/CollectionProtocol.h"
#include "vm/variables/collections/GridLines.h"
#include "vm/variables/collections/KeyedGridEditor.h"
#include "vm/variables/collections/TypeDescriber.h"

struct CCollectionMember;

class CGridAdapter final : public ICollectionInfo, public ITypeDescriber {
 public:
  // Takes over the reference to pSource; null (source released) without memory.
  static CGridAdapter* pNew(const CCollectionMember& member, IGridSource* pSource, CExecContext* pContext) noexcept;

  void Release() noexcept override;
  int32_t nCheck(CXError*) noexcept override { return 1; }
  int32_t nCount() noexcept override;
  int32_t nDescribeType(STypeTarget* pTarget, CExecContext* pContext, CXError* pError) noexcept override;

  ICollectionInfo* pInfo() noexcept { return this; }
  ITypeDescriber* pDescriber() noexcept { return this; }

 private:
  CGridAdapter(const CCollectionMember& member, IGridSource* pSource, CExecContext* pContext) noexcept
      : m_member(member), m_pSource(pSource), m_pContext(pContext) {}
  ~CGridAdapter() = default;

  const CCollectionMember& m_member;
  IGridSource* m_pSource;
  CExecContext* m_pContext;
};

class CKeyedGridAdapter final : public ICollectionInfo,
                                public ITypeDescriber,
                                public IArrayFunctions,
                                public IKeyedArrayRowEditor {
 public:
  // Takes over the references to pSource and pReader (may be null); asks
  // once for an editor. Null (both released) without memory.
  static CKeyedGridAdapter* pNew(const CCollectionMember& member, IKeyedGridSource* pSource, IElementReader* pReader,
                                 CExecContext* pContext, CXError* pError) noexcept;

  bool bHasEditor() const noexcept { return m_pEditor != nullptr; }
  IKeyedGridSource* pSource() const noexcept { return m_pSource; }
  IElementReader* pReader() const noexcept { return m_pReader; }
  const CCollectionMember& Member() const noexcept { return m_member; }

  void Release() noexcept override;
  int32_t nCheck(CXError*) noexcept override { return 1; }
  int32_t nCount() noexcept override;
  // Search by column keys; see CListAdapter::nSeek for the arguments.
  uint32_t nSeek(CStackEntry* pArguments, uint32_t nArguments, CStackEntry* pResult, CExecContext* pContext,
                 CXError* pError) noexcept override;
  // Slot 8: the collection object keys the remembered search position.
  uintptr_t nRememberedSearchKey() noexcept override { return reinterpret_cast<uintptr_t>(m_pSource); }
  int32_t nDescribeType(STypeTarget* pTarget, CExecContext* pContext, CXError* pError) noexcept override;

  // IKeyedArrayRowEditor (keys converted to typed values).
  uint32_t nAddRow(void* pArgument, CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nAddRowValue(const CStackEntry& value, bool bTyped, void* pArgument, CExecContext* pContext,
                        CXError* pError) noexcept override;
  uint32_t nAddColumn(void* pArgument, CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nAddColumnValue(const CStackEntry& value, bool bTyped, void* pArgument, CExecContext* pContext,
                           CXError* pError) noexcept override;
  uint32_t nInsertRow(const CStackEntry& row, CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nInsertRowValue(const CStackEntry& value, bool bTyped, const CStackEntry& row, CExecContext* pContext,
                           CXError* pError) noexcept override;
  uint32_t nInsertColumn(const CStackEntry& column, CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nInsertColumnValue(const CStackEntry& value, bool bTyped, const CStackEntry& column,
                              CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nDeleteRow(const CStackEntry& row, CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nDeleteColumn(const CStackEntry& column, CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nSwapOrMoveRows(const CStackEntry& a, const CStackEntry& b, uint32_t nMode, CExecContext* pContext,
                           CXError* pError) noexcept override;
  uint32_t nSwapOrMoveColumns(const CStackEntry& a, const CStackEntry& b, uint32_t nMode, CExecContext* pContext,
                              CXError* pError) noexcept override;

  // IArrayFunctions (and the editor's slot 11): delete all (2), sort by one column (3: request.nColumn
  // and bAscending), by a criteria text of column keys (5), with a
  // comparison procedure (8).
  uint32_t nDeleteAll(CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nSortByColumn(const SSortRequest& request, CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nSortByCriteria(const SSortRequest& request, CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nSortWithProcedure(const SSortRequest& request, CExecContext* pContext, CXError* pError) noexcept override;

  // Exchanges two rows given by 0-based position (their 1-based numbers as keys).
  bool bSwapRows(int32_t i, int32_t j, CExecContext* pContext, CXError* pError) noexcept;

  ICollectionInfo* pInfo() noexcept { return this; }
  ITypeDescriber* pDescriber() noexcept { return this; }
  IArrayFunctions* pFunctions() noexcept { return this; }
  IKeyedArrayRowEditor* pEditorTable() noexcept { return this; }

 private:
  CKeyedGridAdapter(const CCollectionMember& member, IKeyedGridSource* pSource, IElementReader* pReader,
                    IKeyedGridEditor* pEditor, CExecContext* pContext) noexcept
      : m_member(member), m_pSource(pSource), m_pReader(pReader), m_pEditor(pEditor), m_pContext(pContext) {}
  ~CKeyedGridAdapter() = default;

  // A new line (bNew) or one from a value (pTyped: the typed value, or
  // null), at the place; the key form converts the key first.
  uint32_t nPutLine(EGridLine line, bool bNew, const CStackEntry* pTyped, const SKeyedGridPlace& place,
                    CExecContext* pContext, CXError* pError) noexcept;
  uint32_t nPutLineAtKey(EGridLine line, bool bNew, const CStackEntry* pTyped, const CStackEntry& key,
                         CExecContext* pContext, CXError* pError) noexcept;
  uint32_t nSwapOrMoveLines(EGridLine line, const CStackEntry& a, const CStackEntry& b, uint32_t nMode,
                            CExecContext* pContext, CXError* pError) noexcept;

  const CCollectionMember& m_member;
  IKeyedGridSource* m_pSource;
  IElementReader* m_pReader;
  IKeyedGridEditor* m_pEditor;
  CExecContext* m_pContext;
};
