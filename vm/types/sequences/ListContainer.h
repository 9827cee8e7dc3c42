#pragma once
// The language's doubly linked list: insertions and deletions at the first,
// last or current position of a running loop, whole-list splicing, and
// enumerators that survive removals around them.
#include <cstdint>

#include "vm/types/sequences/SequenceContainer.h"

class CListEnumerator;

// Position codes given by the program.
constexpr int32_t kPositionFirst = 1;
constexpr int32_t kPositionCurrent = int32_t(0x87654321u);
constexpr int32_t kPositionLast = int32_t(0x87654322u);
constexpr int32_t kPositionBeforeCurrent = int32_t(0x87654323u);
constexpr int32_t kPositionAfterCurrent = int32_t(0x87654324u);

// List node; the element's storage follows. Its count changes under the
// list's lock: the list holds one reference, each enumerator one.
struct SListNode {
  SListNode* pNext;
  SListNode* pPrev;
  int32_t nRefs;
  int32_t bRemoved;
  void* pStorage() noexcept { return this + 1; }
};
static_assert(sizeof(void*) != 4 || sizeof(SListNode) == 16);

class CListContainer final : public CSequenceContainer {
 public:
  explicit CListContainer(const CValueType& elementType) noexcept : CSequenceContainer(kSequenceList, elementType) {}
  ~CListContainer() override;

  // Appends; *pnIndex receives the new element count.
  uint32_t nAdd(const CStackEntry& value, int32_t* pnIndex, CExecContext* pContext, CXError* pError) noexcept;
  uint32_t nInsert(const CStackEntry& value, const CStackEntry& position, CExecContext* pContext,
                   CXError* pError) noexcept;
  uint32_t nDelete(const CStackEntry& position, CExecContext* pContext, CXError* pError, int32_t* pnOut) noexcept;
  // Copies of the source list's elements, appended (new count in *pnCount)
  // or inserted at a position; kSequenceNotSupported when the source is not
  // a list.
  uint32_t nAppendList(CSequenceContainer* pSource, int32_t* pnCount, CExecContext* pContext,
                       CXError* pError) noexcept;
  uint32_t nInsertList(CSequenceContainer* pSource, const CStackEntry& position, CExecContext* pContext,
                       CXError* pError) noexcept;

  bool bClear(CXError* pError) noexcept override;
  bool bCopyFrom(CSequenceContainer& source, CExecContext* pContext, CXError* pError) noexcept override;
  bool bAddLocked(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept override;
  bool bAppendCopyLocked(CSequenceContainer& source, CExecContext* pContext, CXError* pError) noexcept override;
  void* pAppendEmptyLocked(void** ppCursor) noexcept override;
  bool bVisit(VisitFn pfnVisit, void* pUser) noexcept override;
  using CSequenceContainer::bVisit;
  int nWalkNext(SWalkCursor* pCursor, CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept override;
  void EndWalk(SWalkCursor* pCursor) noexcept override;
  CSequenceEnumerator* pNewEnumerator(uint32_t nOptions, uint32_t nLoopWord) noexcept override;

  // For the list enumerator, under the lock.
  SListNode* pHead() const noexcept { return m_pHead; }
  SListNode* pTail() const noexcept { return m_pTail; }
  void ReleaseListNode(SListNode* pNode) noexcept;
  void LinkEnumerator(CListEnumerator* pEnumerator) noexcept;
  void UnlinkEnumerator(CListEnumerator* pEnumerator) noexcept;

 private:
  SListNode* pNewListNode(const CStackEntry* pValue, CExecContext* pContext, CXError* pError) noexcept;
  // Links the chain first..last between two neighbours (null: the end).
  void InsertChain(SListNode* pPrev, SListNode* pNext, SListNode* pFirst, SListNode* pLast, uint32_t nCount) noexcept;
  // Neighbours between which a position code inserts, under the lock.
  void FindInsertPlace(int32_t nPosition, SListNode* pCurrent, SListNode** ppPrev, SListNode** ppNext) noexcept;
  // Checks the position code of an insertion; *ppLoop receives the running
  // loop over this list for the positions around the current element.
  bool bCheckInsertPosition(int32_t nPosition, CExecContext* pContext, CXError* pError,
                            CListEnumerator** ppLoop) noexcept;
  uint32_t nSpliceCopy(CSequenceContainer* pSource, int32_t nPosition, CListEnumerator* pLoop, int32_t* pnCount,
                       CExecContext* pContext, CXError* pError) noexcept;
  void RemoveNode(SListNode* pNode) noexcept;
  void FixUpListEnumerators(SListNode* pRemoved) noexcept;

  SListNode* m_pHead = nullptr;
  SListNode* m_pTail = nullptr;
  CListEnumerator* m_pRing = nullptr;  // first live enumerator
};
