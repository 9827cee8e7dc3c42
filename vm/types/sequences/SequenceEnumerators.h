#pragma once
// The enumerators of stacks and queues (chain) and of lists.
#include "vm/types/sequences/ListContainer.h"
#include "vm/types/sequences/SequenceEnumerator.h"


class CChainEnumerator final : public CSequenceEnumerator {
 public:
  CChainEnumerator(CSequenceContainer* pContainer, uint32_t nOptions, uint32_t nLoopWord) noexcept
      : CSequenceEnumerator(pContainer, nOptions, nLoopWord) {}
  int nStart() noexcept override;
  int nNext() noexcept override;
  void Stop() noexcept override;
  void Destroy() noexcept override;

 private:
  void* pCurrentStorage() const noexcept override { return m_pCurrent ? m_pCurrent->pStorage() : nullptr; }
  SChainNode* m_pCurrent = nullptr;  // holds a reference
  SChainNode* m_pEnd = nullptr;      // the queue's tail at start
};

class CListEnumerator final : public CSequenceEnumerator {
 public:
  CListEnumerator(CListContainer* pList, uint32_t nOptions, uint32_t nLoopWord) noexcept
      : CSequenceEnumerator(pList, nOptions, nLoopWord) {}
  int nStart() noexcept override;
  int nNext() noexcept override;
  void Stop() noexcept override;
  bool bWalks(const CSequenceContainer* pContainer) const noexcept override { return pContainer == m_pContainer; }
  void Destroy() noexcept override;

  SListNode* pCurrent() const noexcept { return m_pCurrent; }
  // Ring links, kept by the list under its lock.
  CListEnumerator* m_pRingNext = nullptr;
  CListEnumerator* m_pRingPrev = nullptr;
  bool m_bInRing = false;

 private:
  CListContainer* pList() const noexcept { return static_cast<CListContainer*>(m_pContainer); }
  void* pCurrentStorage() const noexcept override { return m_pCurrent ? m_pCurrent->pStorage() : nullptr; }
  SListNode* m_pCurrent = nullptr;  // holds a reference
};

// Enumerators for the language's loop over a container (pools 9 and 8); a
// list enumerator joins the list's ring. Null when no block can be had.
CChainEnumerator* pNewChainEnumerator(CSequenceContainer* pContainer, uint32_t nOptions, uint32_t nLoopWord) noexcept;
CListEnumerator* pNewListEnumerator(CListContainer* pList, uint32_t nOptions, uint32_t nLoopWord) noexcept;
