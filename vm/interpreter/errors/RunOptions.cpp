/*
 * Picks the string options record for running code, trying the context first and then an installed
 * source that is not owned here.
 */
#include "vm/interpreter/errors/RunOptions.h"

#include <atomic>

#include "platform/Threads.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/ThreadRecord.h"

namespace {

std::atomic<IRunOptionsSource*> gpSource{nullptr};
constexpr uint32_t kNoProjectOptions[2] = {0, 0};

bool bOnCallingThread(const SThreadRecord* pThread) noexcept {
  return pThread && pThread->m_nThreadId == platform::CurrentThreadId();
}

}  // namespace

void InstallRunOptionsSource(IRunOptionsSource* pSource) noexcept {
  // Pairs with the acquire load in pGetRunOptions: a thread that sees the pointer also sees what
  // was written to the source before.
  gpSource.store(pSource, std::memory_order_release);
}

const uint32_t* pGetRunOptions(const CExecContext& context) noexcept {
  if (context.m_CallCompare[kRunOptionsStringMode] != 0) return context.m_CallCompare;
  IRunOptionsSource* pSource = gpSource.load(std::memory_order_acquire);
  if (pSource && context.m_pCodeInstance && bOnCallingThread(context.m_pThread)) {
    if (const uint32_t* pOptions = pSource->pCodeElementOptions(context)) return pOptions;
  }
  // Word 0 alone decides: a record {0, 5} is passed over, flags included.
  if (context.m_ContextCompare[0] != 0) return context.m_ContextCompare;
  return pSource ? pSource->pThreadOptions(context, context.m_pThread) : kNoProjectOptions;
}
