#pragma once
// The pool of execution contexts lent to threads the virtual machine did not
// create (a component's worker thread, an automation callback). A thread
// asks for its context, keeps it in its thread slot for later calls, and
// gives it back when done; a thread that ends without giving it back has it
// given back by the slot's destructor. Idle contexts are kept for reuse
// until the virtual machine ends. Each lent context carries an execution
// site naming the project element whose code it runs for.
#include <cstdint>
#include <mutex>
#include <vector>

#include "common/errors/CXError.h"
#include "platform/ThreadLocal.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/variables/timers/ExecutionSites.h"

class CRefString;

class CContextPool;

// A context lent by the pool with its thread record.
struct SLentContext {
  CContextPool* pPool = nullptr;
  SThreadRecord record;
  CExecContext context;
  SExecutionSite site;
  uint32_t nThreadId = 0;
  bool bLent = true;
};

// What the pool needs of the virtual machine object.
class IContextPoolHost {
 public:
  // The current element, project and window data for a new site.
  virtual void DescribeCurrentSite(SExecutionSite* pSite) noexcept = 0;
  // The run-time compiler's interface (its component loaded and its main
  // object made on first use); null while loading or when it failed.
  virtual void* pGetCompilerService(CXError* pError) noexcept = 0;
  // Starts a context the pool has just made (the context's start
  // operation); false gives the context up.
  virtual bool bStartContext(CExecContext*) noexcept { return true; }

 protected:
  ~IContextPoolHost() = default;
};

// Receives the calling thread's context (ApplyToThreadContext).
class IContextTarget {
 public:
  virtual void Reserved0() noexcept {}
  virtual void Reserved1() noexcept {}
  virtual void Reserved2() noexcept {}
  virtual void Reserved3() noexcept {}
  virtual void Reserved4() noexcept {}
  virtual void Reserved5() noexcept {}
  virtual void Reserved6() noexcept {}
  virtual void Reserved7() noexcept {}
  virtual void Reserved8() noexcept {}
  virtual void Reserved9() noexcept {}
  virtual void Reserved10() noexcept {}
  virtual void Reserved11() noexcept {}
  virtual void Reserved12() noexcept {}
  virtual void Reserved13() noexcept {}
  virtual void Reserved14() noexcept {}
  virtual void Reserved15() noexcept {}
  virtual void UseContext(CExecContext* pContext) noexcept = 0;  // 16

 protected:
  ~IContextTarget() = default;
};

// The pool's interface as components receive it: a fixed operation order;
// the slots not named answer 0.
class IContextPool {
 public:
  virtual intptr_t nSlot0() noexcept { return 0; }
  virtual intptr_t nSlot1() noexcept { return 0; }
  virtual intptr_t nSlot2() noexcept { return 0; }
  virtual intptr_t nSlot3() noexcept { return 0; }
  virtual intptr_t nSlot4() noexcept { return 0; }
  virtual intptr_t nSlot5() noexcept { return 0; }
  virtual intptr_t nSlot6() noexcept { return 0; }
  virtual intptr_t nSlot7() noexcept { return 0; }
  virtual intptr_t nSlot8() noexcept { return 0; }
  virtual intptr_t nSlot9() noexcept { return 0; }
  virtual intptr_t nSlot10() noexcept { return 0; }
  virtual intptr_t nSlot11() noexcept { return 0; }
  virtual intptr_t nSlot12() noexcept { return 0; }
  virtual intptr_t nSlot13() noexcept { return 0; }
  virtual intptr_t nSlot14() noexcept { return 0; }
  virtual CExecContext* pAcquireContext(CExecContext* pSource) noexcept = 0;         // 15
  virtual void ReleaseContext(CExecContext* pContext, uint32_t nFlag) noexcept = 0;  // 16
  virtual intptr_t nSlot17() noexcept { return 0; }
  virtual void* pGetCompilerService(CXError* pError) noexcept = 0;                   // 18
  virtual intptr_t nSlot19() noexcept { return 0; }
  virtual intptr_t nSlot20() noexcept { return 0; }
  virtual intptr_t nSlot21() noexcept { return 0; }
  virtual intptr_t nSlot22() noexcept { return 0; }
  virtual intptr_t nSlot23() noexcept { return 0; }
  virtual intptr_t nSlot24() noexcept { return 0; }
  virtual intptr_t nSlot25() noexcept { return 0; }
  virtual CExecContext* pGetThreadContext() noexcept = 0;                            // 26
  virtual void ApplyToThreadContext(IContextTarget* pTarget) noexcept = 0;           // 27

 protected:
  ~IContextPool() = default;
};

class CContextPool final : public IContextPool {
 public:
  explicit CContextPool(IContextPoolHost* pHost) noexcept;
  ~CContextPool();
  CContextPool(const CContextPool&) = delete;
  CContextPool& operator=(const CContextPool&) = delete;

  CExecContext* pAcquireContext(CExecContext* pSource) noexcept override;
  void ReleaseContext(CExecContext* pContext, uint32_t nFlag) noexcept override;
  void* pGetCompilerService(CXError* pError) noexcept override;
  CExecContext* pGetThreadContext() noexcept override;
  void ApplyToThreadContext(IContextTarget* pTarget) noexcept override;

  // From the free list, or new; null when none can be made.
  SLentContext* pTakeContext() noexcept;
  void GiveBackContext(SLentContext* pLent) noexcept;

  // The site of a context lent by this pool (null for other contexts).
  const SExecutionSite* pSiteOf(const CExecContext* pContext) noexcept;
  uint32_t nInUse() noexcept;
  uint32_t nGreatestInUse() noexcept;
  size_t nIdle() noexcept;

 private:
  static void ThreadEnded(void* pValue);
  SLentContext* pThreadLent() noexcept;

  IContextPoolHost* m_pHost;
  std::mutex m_lock;
  std::vector<SLentContext*> m_free;
  std::vector<SLentContext*> m_all;  // every context made, destroyed with the pool
  uint32_t m_nInUse = 0;
  uint32_t m_nGreatest = 0;
  platform::ThreadSlot m_slot;
};

// The process-wide pool (made on the first request), handed out for the
// object query of class id 105.
constexpr uint32_t kProxyContextPool = 105;
// The kind of the execution contexts the pool makes.
constexpr int32_t kLentContextKind = 10;
void SetContextPoolHost(IContextPoolHost* pHost) noexcept;
IContextPool* pQueryContextPool() noexcept;

// Whether the string ends with the text (the image-name suffix test).
bool bEndsWithText(const CRefString& text, const char16_t* pszSuffix) noexcept;
