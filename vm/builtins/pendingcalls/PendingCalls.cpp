#include "vm/builtins/pendingcalls/PendingCalls.h"

#include <list>
#include <mutex>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/TypeCodes.h"
#include "vm/types/state/StackEntry.h"

namespace {

struct SPendingCall {
  IPendingCallContext* pContext = nullptr;
  std::vector<CStackEntry> arguments;

  SPendingCall() = default;
  SPendingCall(const SPendingCall&) = delete;
  SPendingCall& operator=(const SPendingCall&) = delete;
  ~SPendingCall() {
    for (CStackEntry& entry : arguments)
      entry.Clear(nullptr);
  }
};

std::mutex gQueueLock;
std::list<SPendingCall> gQueue;

// Same context and arguments; type-136 arguments are not compared.
bool bSameRequest(SPendingCall& waiting, IPendingCallContext* pContext, const CStackEntry* pArguments,
                  uint32_t nCount) {
  if (waiting.pContext != pContext || waiting.arguments.size() != nCount)
    return false;
  for (uint32_t i = 0; i < nCount; ++i) {
    CStackEntry& mine = waiting.arguments[i];
    const CStackEntry& given = pArguments[i];
    if (mine.nKind() != given.nKind())
      return false;
    if (mine.nKind() != kTypeCombination && !pContext->bValuesEqual(mine, given))
      return false;
  }
  return true;
}

void TakeNewerCombinations(SPendingCall& waiting, const CStackEntry* pArguments) {
  for (size_t i = 0; i < waiting.arguments.size(); ++i) {
    if (waiting.arguments[i].nKind() != kTypeCombination)
      continue;
    waiting.arguments[i].Clear(nullptr);
    waiting.arguments[i].Duplicate(pArguments[i]);
  }
}

}  // namespace

bool QueuePendingCall(IPendingCallContext* pContext, const CStackEntry* pArguments, uint32_t nCount) noexcept {
  std::lock_guard<std::mutex> lock(gQueueLock);
  for (SPendingCall& waiting : gQueue) {
    if (bSameRequest(waiting, pContext, pArguments, nCount)) {
      TakeNewerCombinations(waiting, pArguments);
      return true;
    }
  }
  std::list<SPendingCall> added;
  try {
    SPendingCall& request = added.emplace_back();
    request.pContext = pContext;
    request.arguments.reserve(nCount);
    for (uint32_t i = 0; i < nCount; ++i) {
      request.arguments.emplace_back();
      request.arguments.back().Duplicate(pArguments[i]);
    }
  } catch (...) {
    return false;
  }
  gQueue.splice(gQueue.end(), added);
  pContext->NoteRequest();
  return true;
}

uint32_t RunPendingCalls() noexcept {
  std::list<SPendingCall> taken;
  {
    std::lock_guard<std::mutex> lock(gQueueLock);
    taken.swap(gQueue);
  }
  uint32_t run = 0;
  for (SPendingCall& request : taken) {
    if (!request.pContext || !request.pContext->bAcceptsCalls())
      continue;
    CXError error;
    if (!request.pContext->bRunEvent(kPendingCallEvent, request.arguments.data(), uint32_t(request.arguments.size()),
                                     &error))
      request.pContext->ShowError(error);
    ++run;
  }
  return run;
}

void ForgetPendingCalls(IPendingCallContext* pContext) noexcept {
  std::lock_guard<std::mutex> lock(gQueueLock);
  gQueue.remove_if([&](const SPendingCall& request) { return request.pContext == pContext; });
}

uint32_t nPendingCallCount() noexcept {
  std::lock_guard<std::mutex> lock(gQueueLock);
  return uint32_t(gQueue.size());
}
