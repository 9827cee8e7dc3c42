/*
 * Serves a thread's requests one at a time: waits on the held request's event, resets it, then
 * moves to the next request or keeps the current one.
 */
#include "vm/code/threads/ThreadRequests.h"

namespace {

IThreadRequest* pNextRequest(IServingThread& thread, const std::atomic<uint32_t>& vmFlags) noexcept {
  // Tested before the queue is touched, so no request is taken while the flag is set.
  if (vmFlags.load(std::memory_order_acquire) & kVmFlagNoRequests) return nullptr;
  return thread.pTakeRequest();
}

}  // namespace

int32_t ProcessThreadRequests(IServingThread& thread, const std::atomic<uint32_t>& vmFlags) noexcept {
  IThreadRequest* pCurrent = pNextRequest(thread, vmFlags);
  if (!pCurrent) return 1;
  for (;;) {
    thread.SetState(kServingThreadWaiting);
    const bool bServe = thread.bWait(pCurrent->hEvent());
    thread.SetState(kServingThreadRunning);
    if (!bServe) break;
    platform::ResetEvent(pCurrent->hEvent());
    if (IThreadRequest* pNext = pNextRequest(thread, vmFlags)) {
      // Released only once a successor is held, because the loop always needs an event to wait on.
      pCurrent->Release();
      pCurrent = pNext;
    }
  }
  pCurrent->Release();
  return 0;
}
