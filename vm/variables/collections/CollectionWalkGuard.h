#pragma once
// Guard of walks that recurse through the instances held by collection
// members (visits, dumps, copies): an element that holds, directly or
// through other elements, the instance being walked would otherwise make
// the walk recurse without end. Each thread keeps the instances on its
// current walk path; a guard for an instance already on it reports a cycle
// and the walk skips that element.
class CInstance;

class CCollectionWalkGuard {
 public:
  explicit CCollectionWalkGuard(const CInstance* pInstance) noexcept;
  ~CCollectionWalkGuard();
  CCollectionWalkGuard(const CCollectionWalkGuard&) = delete;
  CCollectionWalkGuard& operator=(const CCollectionWalkGuard&) = delete;

  // True when the instance was already being walked on this thread (or the
  // path could not grow), so the walk must not descend into it.
  bool bCycle() const noexcept { return !m_bEntered; }

 private:
  const CInstance* m_pInstance;
  bool m_bEntered = false;
};
