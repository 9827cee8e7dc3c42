/*
 * Acts on other language threads through references the manager hands out, either ending them all
 * or running an operation on one found by name. The manager's lock covers only the lookup, so
 * waits and operations do not hold it. Each reference is released once its thread has been dealt
 * with.
 */
#include "vm/code/threads/ThreadEnds.h"

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"

namespace {

constexpr uint32_t kErrActOnSelf = 2906;
constexpr uint32_t kErrActOnMain = 2907;
constexpr uint32_t kMsgThreadTerminated = 2926;
constexpr uint32_t kMsgThreadEnded = 2932;

// Terminates the thread unless it ended in the meantime; true when it had to.
bool bForceEnd(IThreadManager& manager, ILanguageThread& thread) noexcept {
  manager.LockTermination();
  // The thread may have ended between the caller's timeout and this lock, so it is polled again
  // with a wait of 0.
  const bool bRuns = !thread.bWaitEnd(0);
  if (bRuns) thread.Terminate();
  manager.UnlockTermination();
  return bRuns;
}

}  // namespace

void StopOtherThreads(IThreadManager& manager, IThreadMessages* pMessages) noexcept {
  manager.Lock();
  std::vector<SThreadListEntry> threads = manager.OtherThreads();
  manager.Unlock();
  for (SThreadListEntry& entry : threads) {
    // Threads are waited for in turn, so three that do not end take about 3 seconds.
    const bool bTerminated = !entry.pThread->bWaitEnd(kThreadEndWaitMs) && bForceEnd(manager, *entry.pThread);
    if (pMessages) pMessages->Show(bTerminated ? kMsgThreadTerminated : kMsgThreadEnded, entry.name);
    entry.pThread->Release();
  }
}

int32_t nActOnThread(IThreadManager& manager, CXError& error, const char16_t* pName) noexcept {
  const std::u16string_view name = pName ? pName : u"";
  if (name == u".") {
    error.SetError(VmModuleInfo(), kErrActOnMain);
    return 0;
  }
  // A null pName counts as empty, so the manager is not asked about it.
  if (name.empty() || manager.bIsCurrentThreadName(pName)) {
    error.SetError(VmModuleInfo(), kErrActOnSelf);
    return 0;
  }
  const bool bLocked = manager.bHasLock();
  if (bLocked) manager.Lock();
  ILanguageThread* pThread = manager.pFindThread(pName);
  if (bLocked) manager.Unlock();
  if (!pThread) return 1;
  const int32_t nAnswer = pThread->nAct(&error);
  pThread->Release();
  return nAnswer;
}
