#include "vm/interpreter/contexttable/ContextTableUserFlags.h"

#include <atomic>

#include "vm/interpreter/contexttable/ContextTableHost.h"
#include "vm/interpreter/context/ExecContext.h"

// The user flags of a context: codes that read the context's flags and its
// code instances' answers, and codes that set or clear flags before the
// virtual machine sees them.

namespace {

// Codes of the user-flag operation.
enum : uint32_t {
  kFlagsEventRuns = 7,         // an event of the families 23 to 26 runs
  kFlagsCodeAnswer = 13,       // the current code instance's answer
  kFlagsSet = 16,              // set bits (bit 2 also suspends queued events)
  kFlagsClear = 17,            // clear bits (bit 2 also resumes queued events)
  kFlagsCallerCodeAnswer = 18, // the caller's code instance's answer
  kFlagsShareBit = 19,         // whether the value shares a bit with the flags
};

constexpr uint32_t kEventRunsBit = 0x1;
constexpr uint32_t kSuspendQueuedEvents = 0x4;
// The control library gate's operation told when queued events resume (the
// user-flag codes go to the machine's numbered query).
constexpr uint32_t kGateEventsResumed = 27;

std::atomic<bool> g_bQueuedEventsSuspended{false};

uintptr_t nTellMachine(uint32_t nCode, uintptr_t nValue) noexcept {
  const uintptr_t anWords[] = {nCode, nValue};
  return ContextTableHost().nMachineOperation(kMachineNumberedQuery, anWords, 2);
}

uintptr_t nCodeAnswer(CRunningCode* pCode, uintptr_t nValue) noexcept {
  return pCode ? ContextTableHost().nCodeInstanceAnswer(pCode, nValue) : 0;
}

}  // namespace

bool bQueuedEventsSuspended() noexcept { return g_bQueuedEventsSuspended.load(std::memory_order_acquire); }

uintptr_t CExecContext::nUserFlags(uint32_t nCode, uintptr_t nValue) noexcept {
  const auto nBits = uint32_t(nValue);
  switch (nCode) {
    case kFlagsEventRuns:
      return (m_nEventFlags & kEventRunsBit) != 0;
    case kFlagsCodeAnswer:
      return nCodeAnswer(m_pCodeInstance, nValue);
    case kFlagsSet:
      m_nUserFlags |= nBits;
      if (nBits & kSuspendQueuedEvents) g_bQueuedEventsSuspended = true;
      return nTellMachine(nCode, nValue);
    case kFlagsClear:
      if (nBits & kSuspendQueuedEvents) {
        g_bQueuedEventsSuspended = false;
        ContextTableHost().nControlGateOperation(kGateEventsResumed, 0, 0);
      }
      m_nUserFlags &= ~nBits;
      return nTellMachine(nCode, nValue);
    case kFlagsCallerCodeAnswer: {
      if (!m_pCallSave) return 0;
      CRunningCode* pCaller = m_pCallSave->pCode;
      if (!pCaller && m_pOwnerContext) pCaller = m_pOwnerContext->m_pCodeInstance;
      return nCodeAnswer(pCaller, nValue);
    }
    case kFlagsShareBit:
      return (m_nUserFlags & nBits) != 0;
    default:
      return nTellMachine(nCode, nValue);
  }
}

void CExecContext::SetUserFlags(uint32_t nValue) noexcept { m_nUserFlags = nValue; }
