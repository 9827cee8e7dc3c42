#include "vm/builtins/interception/ExecHooks.h"

#include <new>

#include "platform/Clock.h"

namespace {

// Bit of the flag words that makes a member time.
constexpr uint32_t kTimes = 0x1;

bool bIsCall(EHookOperation operation) {
  return operation == EHookOperation::kCallElement || operation == EHookOperation::kCallElementOnObject;
}

}  // namespace

uint64_t CStopwatch::Start(uint32_t clockMode) noexcept {
  if (clockMode == kStopwatchCounter) start = platform::PerformanceCounter();
  else start = (start & 0xFFFFFFFF00000000ull) | platform::TickCount();
  return start;
}

uint64_t CStopwatch::nStop(uint32_t clockMode) noexcept {
  if (elapsed != 0) return elapsed;
  if (clockMode == kStopwatchCounter) {
    const uint64_t now = platform::PerformanceCounter();
    elapsed = now < start ? 0 : now - start;
  } else {
    elapsed = static_cast<uint32_t>(platform::TickCount() - static_cast<uint32_t>(start));
  }
  return elapsed;
}

void InitPropertyCommand(CPropertyCommand& command, const STimingOptions* project, bool withFlags) noexcept {
  command.previous = command.next = &command;
  command.stopwatch = {};
  command.words[0] = command.words[1] = command.words[2] = 0;
  command.flags = project && withFlags ? (project->words[0] | project->words[1]) : 0;
}

uint32_t CTimingHook::nMergeFlags(uint32_t flags) noexcept {
  m_flags = m_next ? m_next->nMergeFlags(m_flags | (flags & kTimes)) : (m_flags | (flags & kTimes));
  return flags & ~kTimes;
}

void CTimingHook::RemoveChain() noexcept {
  if (m_next) m_next->RemoveChain();
  delete this;
}

uint32_t CTimingHook::nOperate(EHookOperation operation, CPropertyCommand& command) {
  const bool traced = bIsCall(operation) && m_tracer && (command.flags & kCommandTraced) == kCommandTraced;
  if (traced) m_tracer->CallStarted(operation, command);
  const bool times = (m_flags & kTimes) != 0;
  if (times) command.stopwatch.Start(m_clockMode);
  const uint32_t answer = m_next ? m_next->nOperate(operation, command) : kHookFailed;
  if (times) command.stopwatch.nStop(m_clockMode);
  if (traced) m_tracer->CallEnded(operation, command);
  return answer;
}

CExecHook* InsertExecHook(CExecHook* member, CExecHook* head) {
  if (member->nGetPriority() >= head->nGetPriority()) {
    member->SetNext(head);
    member->SetFlags(head->nMergeFlags(member->nFlags()));
    return member;
  }
  for (CExecHook* previous = head; previous->pSelf() != nullptr; previous = previous->pNext()) {
    CExecHook* next = previous->pNext();
    if (next == nullptr) break;
    if (next->nGetPriority() <= member->nGetPriority()) {
      member->SetNext(next);
      previous->SetNext(member);
      head->nMergeFlags(0);
      return head;
    }
  }
  delete member;
  return head;
}

SHookChain& EnsureTimingHook(SHookChain& chain, const STimingOptions* project, uint32_t clockMode,
                             ICallTracer* tracer) {
  if ((chain.state & kChainHasTiming) || !project || !chain.head) return chain;
  if (((project->words[0] | project->words[1]) & kTimes) == 0) return chain;
  CExecHook* timing = new (std::nothrow) CTimingHook(clockMode, tracer);
  if (!timing) return chain;
  chain.head = InsertExecHook(timing, chain.head);
  chain.state |= kChainHasTiming;
  return chain;
}
