#pragma once
// Enumerators of the language's loop over a stack, a queue or a list. The
// loop variable's storage follows the element the enumerator stands on, so
// the loop body reads and writes the element itself.
#include <cstdint>

class CExecContext;
class CSequenceContainer;
class CVariable;
class CXError;
struct CStackEntry;

class CSequenceEnumerator {
 public:
  // 0 when standing on the first element, 1 when the container is empty.
  virtual int nStart() noexcept = 0;
  // 0 on the next element, 1 at the end, 2 on failure.
  virtual int nNext() noexcept = 0;
  bool bGetCurrent(CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept;
  bool bSetCurrent(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept;
  virtual void Stop() noexcept = 0;
  // Whether the enumerator walks the container (lists only).
  virtual bool bWalks(const CSequenceContainer* pContainer) const noexcept;
  // Stops and frees the enumerator.
  virtual void Destroy() noexcept = 0;

  // The loop variable (null before start or when no variable could be had).
  CVariable* pLoopVariable() const noexcept { return m_pLoopVariable; }
  uint32_t nOptions() const noexcept { return m_nOptions; }
  uint32_t nLoopWord() const noexcept { return m_nLoopWord; }

 protected:
  CSequenceEnumerator(CSequenceContainer* pContainer, uint32_t nOptions, uint32_t nLoopWord) noexcept;
  ~CSequenceEnumerator();
  // The element storage of the current node, null when there is none.
  virtual void* pCurrentStorage() const noexcept = 0;
  // Points the loop variable at the current element.
  void FollowCurrent() noexcept;

  CSequenceContainer* m_pContainer;  // holds a reference
  uint32_t m_nOptions;
  uint32_t m_nLoopWord;
  CVariable* m_pLoopVariable = nullptr;
};

// The enumerator of the innermost running loop of a context over a
// container, as the list operations ask for it (null when none).
void SetRunningLoop(CExecContext* pContext, CSequenceEnumerator* pEnumerator) noexcept;
CSequenceEnumerator* pRunningLoop(CExecContext* pContext) noexcept;
