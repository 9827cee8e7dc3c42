#pragma once
// The action objects built-in functions hand to objects and windows: each
// keeps the caller's saved arguments (the first slot on the caller's stack
// and their count) and runs its action later in a context.
#include <cstdint>

class CExecContext;
struct CStackEntry;

class CSavedArguments {
 public:
  CSavedArguments(CStackEntry* pFirst, uint32_t nCount) noexcept : m_pFirst(pFirst), m_nCount(nCount) {}

 protected:
  CStackEntry* m_pFirst;
  uint32_t m_nCount;
};

// Runs a built-in operation over the saved arguments.
class CArgsAction final : public CSavedArguments {
 public:
  using PFN_Operation = void (*)(CExecContext* pContext, CStackEntry* pFirst, uint32_t nCount);
  CArgsAction(PFN_Operation pfnOperation, CStackEntry* pFirst, uint32_t nCount) noexcept
      : CSavedArguments(pFirst, nCount), m_pfnOperation(pfnOperation) {}
  // Runs the operation in the context; always true.
  bool bRun(CExecContext* pContext) noexcept;

 private:
  PFN_Operation m_pfnOperation;
};

// Sends the saved arguments to the context's window element as its event 234.
class CEventAction final : public CSavedArguments {
 public:
  static constexpr int32_t kEvent = 234;
  // Answers of nRun.
  static constexpr int32_t kRan = 1;
  static constexpr int32_t kRaised = 3;

  using CSavedArguments::CSavedArguments;
  // kRan, also without a window element; kRaised once the context's error
  // is raised when the event failed.
  int32_t nRun(CExecContext* pContext) noexcept;
};
