#pragma once
// CListAdapter: a one-position collection member (kind 4) seen through the
// virtual machine's collection interfaces. It converts the language's
// 1-based positions to the collection's 0-based ones, checks bounds and,
// when the collection object cannot create an element, makes an instance of
// the element class itself. Made per use by the queries; the holder of any
// of its tables destroys it through slot 0 (Release).
#include <cstdint>

#include "vm/variables/arrays/CollectionInterfaces.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/collections/CollectionProtocol.h"
#include "vm/variables/collections/TypeDescriber.h"

struct CCollectionMember;
class IVariable;

class CListAdapter final : public ICollectionInfo,
                           public IElementReader,
                           public IArrayFunctions,
                           public IBulkInsert,
                           public IArrayEditor,
                           public ITypeDescriber {
 public:
  // Takes over the reference to pSource. With an editor (asked once here)
  // the adapter can edit; else it is read-only. Null when no memory is left
  // (the source is released then).
  static CListAdapter* pNew(const CCollectionMember& member, IListSource* pSource, CExecContext* pContext,
                            CXError* pError) noexcept;

  bool bHasEditor() const noexcept { return m_pEditor != nullptr; }
  IListSource* pSource() const noexcept { return m_pSource; }
  const CCollectionMember& Member() const noexcept { return m_member; }

  // 1 when the 1-based position may be used (growing the collection by one
  // when it allows that), else 0 with the error set.
  int32_t bCheckPosition(int32_t nPosition, CExecContext* pContext, CXError* pError) noexcept;
  // The element at the 1-based position after the check, with a reference; null on failure.
  IElement* pElementAtPosition(int32_t nPosition, CExecContext* pContext, CXError* pError) noexcept;

  // Slot 0 of every table.
  void Release() noexcept override;

  // ICollectionInfo / IElementReader.
  int32_t nCheck(CXError*) noexcept override { return 1; }
  int32_t nCount() noexcept override;
  const CValueType* pElementType() noexcept override;
  IElement* pElementAt(int32_t nIndex, CExecContext* pContext, CXError* pError) noexcept override {
    return pElementAtZero(nIndex, pContext, pError);
  }

  // Seek by criteria; pArguments: the mode, the criteria text, then the
  // search values (and the 1-based start). pResult gets the 1-based position or -1.
  uint32_t nSeek(CStackEntry* pArguments, uint32_t nArguments, CStackEntry* pResult, CExecContext* pContext,
                 CXError* pError) noexcept override;

  // ITypeDescriber: one dimension of the count.
  int32_t nDescribeType(STypeTarget* pTarget, CExecContext* pContext, CXError* pError) noexcept override;

  // IArrayFunctions; slot 7 sorts by the criteria text of the request.
  uint32_t nDeleteAll(CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nSortByMembers(const SSortRequest& request, CExecContext* pContext, CXError* pError) noexcept override;
  // Slot 8: request.pProcedure compares two elements; request.pszText is its name.
  uint32_t nSortWithProcedure(const SSortRequest& request, CExecContext* pContext, CXError* pError) noexcept override;

  // IBulkInsert: the value is a reference (code 109) to the same member.
  uint32_t nAppend(const CStackEntry& value, CStackEntry* pResult, CExecContext* pContext,
                   CXError* pError) noexcept override;
  uint32_t nInsert(const CStackEntry& value, int32_t nPosition, CStackEntry* pResult, CExecContext* pContext,
                   CXError* pError) noexcept override;

  // IArrayEditor (1-based positions).
  uint32_t nAdd(CStackEntry* pResult, IElement** ppElement, CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nAddValue(const CStackEntry& value, CStackEntry* pResult, CExecContext* pContext,
                     CXError* pError) noexcept override;
  uint32_t nInsert(int32_t nPosition, CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nInsertValue(const CStackEntry& value, int32_t nPosition, CExecContext* pContext,
                        CXError* pError) noexcept override;
  uint32_t nDelete(int32_t nPosition, CExecContext* pContext, CXError* pError) noexcept override;
  uint32_t nSwapOrMove(int32_t nA, int32_t nB, uint32_t nMode, CExecContext* pContext, CXError* pError) noexcept override;
  // Exchanges two elements given by 0-based position.
  bool bSwapAtZero(int32_t i, int32_t j, CExecContext* pContext, CXError* pError) noexcept {
    return nSwapOrMove(i + 1, j + 1, kCollectionSwap, pContext, pError) == kCollectionDone;
  }

  ICollectionInfo* pInfo() noexcept { return this; }
  IElementReader* pReader() noexcept { return this; }
  IArrayFunctions* pFunctions() noexcept { return this; }
  IBulkInsert* pBulk() noexcept { return this; }
  IArrayEditor* pEditorTable() noexcept { return this; }
  ITypeDescriber* pDescriber() noexcept { return this; }

 private:
  CListAdapter(const CCollectionMember& member, IListSource* pSource, IListEditor* pEditor,
               CExecContext* pContext) noexcept
      : m_member(member), m_pSource(pSource), m_pEditor(pEditor), m_pContext(pContext) {}
  ~CListAdapter() = default;

  IElement* pElementAtZero(int32_t nIndex, CExecContext* pContext, CXError* pError) noexcept;
  int32_t nSourceCount(CExecContext* pContext, CXError* pError) noexcept;
  // Asks the editor to create an element; on "not handled" with instance
  // elements, makes one and hands it to the instance slot.
  uint32_t nCreateElement(int32_t nInsertAt, int32_t* pnPosition, CExecContext* pContext, CXError* pError) noexcept;
  // Stores a copy of an instance value, or lets the collection convert the value.
  uint32_t nStoreValue(const CStackEntry& value, int32_t nInsertAt, int32_t* pnPosition, CExecContext* pContext,
                       CXError* pError) noexcept;
  uint32_t nFallbackSwapOrMove(int32_t nA, int32_t nB, bool bSwap, CCallBlock* pBlock, CXError* pError) noexcept;

  const CCollectionMember& m_member;
  IListSource* m_pSource;
  IListEditor* m_pEditor;
  CExecContext* m_pContext;
};

// A new instance of the class an element type (code 111) names; null with the error set.
CInstance* pNewElementInstance(const CValueType& elementType, CExecContext* pContext, CXError* pError) noexcept;
// When the value holds an instance that may stand for the element type,
// *pbFits becomes true and the answer is a copy (null when copying failed).
CInstance* pCopyOfFittingInstance(const CValueType& elementType, const CStackEntry& value, bool* pbFits,
                                  CExecContext* pContext, CXError* pError) noexcept;
// Stores a value through an editor: a fitting instance as a copy through
// storeInstance(pCopy), any other value through storeValue(); answers the
// editor's status, or failed when copying failed.
template <class StoreInstance, class StoreValue>
uint32_t nStoreFitting(const CValueType& elementType, const CStackEntry& value, CExecContext* pContext,
                       CXError* pError, StoreInstance storeInstance, StoreValue storeValue) noexcept {
  bool bFits = false;
  CInstance* pCopy = pCopyOfFittingInstance(elementType, value, &bFits, pContext, pError);
  if (!bFits) return storeValue();
  if (!pCopy) return kCollectionFailed;
  const uint32_t r = storeInstance(pCopy);
  pCopy->Release();
  return r;
}
// Exchanges the contents of the instances two elements hold; false
// (*pnResult "not supported") when either is not an instance.
bool bExchangeElementInstances(IElement* pA, IElement* pB, CExecContext* pContext, CXError* pError,
                               uint32_t* pnResult) noexcept;

// The instance an element holds (element kind 5), without a reference; null otherwise.
CInstance* pElementInstance(IElement* pElement) noexcept;

// The instance an element holds (element kind 5), or the element's variable
// object, with a reference; the element's reference is released. Null for null.
IVariable* pElementToInstance(IElement* pElement) noexcept;
