#include "vm/startup/threads/LanguageThread.h"

#include <chrono>
#include <mutex>

#include "common/binarystream/BinaryStream.h"
#include "common/component/ApplicationCompanion.h"
#include "common/errors/ModuleMessages.h"
#include "platform/Threads.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "vm/interpreter/context/ContextCodeHost.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/code/project/ExecutionState.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/threads/MainThreadRequests.h"
#include "vm/types/sequences/ThreadCheckerHints.h"

namespace {

// Thread numbers: the main thread's record is the first, number 1.
std::atomic<uint16_t> gnThreadNumbers{0};
thread_local CLanguageThread* t_pCurrentThread = nullptr;
std::atomic<uint32_t> gnMainThreadId{0};
std::atomic<bool> gbMainThreadStopRequested{false};
// Once the closing code runs, an end asked again stops the main thread no
// more; the lock orders the two flags.
bool gbMainThreadClosing = false;
std::mutex gMainThreadStopLock;

// The messages the wait loop serves, in their order of preference: paint,
// erase background, activate, the machine's three private messages, timer.
constexpr uint32_t kServedMessages[] = {0x000F, 0x0014, 0x0006, 1834, 1835, 1836, 0x0113};
constexpr int kMessagesPerPass = 50;

void ServeMessages() noexcept {
  for (int served = 0; served < kMessagesPerPass;) {
    platform::ui::Message message{};
    bool found = false;
    for (uint32_t kind : kServedMessages) {
      if (platform::ui::PeekMessage(&message, 0, kind, kind, platform::ui::PM_REMOVE)) {
        found = true;
        break;
      }
    }
    if (!found) return;
    platform::ui::TranslateMessage(message);
    platform::ui::DispatchMessage(message);
    ++served;
  }
}

// A wait of the main thread that lasts this many passes shows the
// application busy (the control library's busy cursor) until it ends.
constexpr int32_t kBusyPasses = 500;

int32_t nWaitOnce(platform::ObjectHandle object, uint32_t milliseconds) noexcept {
  if (object == platform::kNoObject) {
    platform::Sleep(milliseconds);
    return kWaitTimeOut;
  }
  const uint32_t result = platform::WaitForObject(object, milliseconds);
  if (result == platform::kWaitTimedOut) return kWaitTimeOut;
  return result == platform::kWaitFailed ? kWaitFailure : kWaitSignalled;
}

// The interpreter's state of a thread, read only by the thread itself:
// another thread's state changes as it runs (its error object's text may be
// freed under the reader), so that thread's block stays empty.
bool bWriteExecutionState(CBinaryStream& data, const SThreadRecord& record) noexcept {
  const uint32_t block = data.nBeginSizedBlock();
  const bool written = record.m_nThreadId != platform::CurrentThreadId() ||
                       (data.WriteInt32(uint32_t(record.m_nExceptionState)) &&
                        data.WriteInt64(nObjectIdentity(record.m_pExceptionContext)) &&
                        data.WriteInt32(uint32_t(record.m_nErrorStatus)) &&
                        data.WriteInt64(nObjectIdentity(record.m_pErrorContext)) &&
                        data.WriteInt64(nObjectIdentity(record.m_pCurrentContext)) &&
                        record.m_clException.WriteToStream(data));
  data.nEndSizedBlock(block);
  return written;
}

}  // namespace

int32_t nSystemPriority(int32_t priority) noexcept {
  switch (priority) {
    case kPriorityLow:
      return 5;
    case kPriorityHigh:
      return 1;
    default:
      return 3;
  }
}

CLanguageThread::CLanguageThread(std::u16string name, std::u16string foldedName, CLanguageThread* parent) noexcept
    : nNumber(uint16_t(gnThreadNumbers.fetch_add(1) + kFirstLanguageThreadNumber)),
      folded(std::move(foldedName)),
      pParent(parent),
      error(VmModuleInfo()) {
  m_name = std::move(name);
  m_lockWaiter.hRunSignal = platform::CreateEvent(false, false);
  m_lockWaiter.pStopRequested = &bStopRequested;
  try {
    m_endSignal = std::make_shared<CThreadEndSignal>();
  } catch (...) {
  }
}

CLanguageThread::~CLanguageThread() {
  if (m_endSignal) m_endSignal->Set();
  if (m_bOwnSignalMade.load()) platform::CloseObject(m_ownSignal);
  platform::CloseObject(m_lockWaiter.hRunSignal);
  if (hThread != platform::kNoObject) platform::CloseObject(hThread);
}

platform::ObjectHandle CLanguageThread::hOwnSignal(bool create) noexcept {
  // Made under the thread-list lock by whoever asks first; read without it
  // once the flag shows it made.
  if (!m_bOwnSignalMade.load() && create) {
    m_ownSignal = platform::CreateEvent(false, false);
    KP_HAPPENS_BEFORE(&m_bOwnSignalMade);
    m_bOwnSignalMade.store(m_ownSignal != platform::kNoObject);
  }
  if (!m_bOwnSignalMade.load()) return platform::kNoObject;
  KP_HAPPENS_AFTER(&m_bOwnSignalMade);
  return m_ownSignal;
}

void CLanguageThread::WakeContext() noexcept {
  if (pContext) pContext->m_bRun.store(false, std::memory_order_release);
}

void CLanguageThread::RequestStop() noexcept {
  bStopRequested.store(true);
  WakeContext();
  if (const platform::ObjectHandle own = hOwnSignal(false); own != platform::kNoObject) platform::SetEvent(own);
  platform::SetEvent(m_lockWaiter.hRunSignal);
}

void CLanguageThread::RequestSuspension() noexcept {
  bSuspendRequested.store(true);
  WakeContext();
}

void CLanguageThread::Resume() noexcept {
  bSuspendRequested.store(false);
  platform::SetEvent(m_lockWaiter.hRunSignal);
}

bool CLanguageThread::bPassSafePoint() noexcept {
  if (bSuspendRequested.load() && !bStopRequested.load()) {
    const int32_t saved = nWaitingState.load();
    const int32_t savedDebug = nDebugState.load();
    nDebugState.store(kDebugThreadSuspended);
    nWaitingState.store(kThreadStateSuspended);
    nStatus.store(1);
    while (bSuspendRequested.load() && !bStopRequested.load())
      platform::WaitForObject(m_lockWaiter.hRunSignal, platform::kWaitForever);
    // A hand-over of the program lock may have set the signal while the
    // thread was suspended: set it again so that a wait for the lock sees it
    // (an extra wake is harmless, the lock checks its owner again).
    platform::SetEvent(m_lockWaiter.hRunSignal);
    nStatus.store(0);
    nWaitingState.store(saved);
    // A thread suspended inside a wait goes on waiting.
    nDebugState.store(savedDebug);
  }
  return !bStopRequested.load();
}

CLanguageThread* pCurrentLanguageThreadRecord() noexcept { return t_pCurrentThread; }
void SetCurrentLanguageThreadRecord(CLanguageThread* thread) noexcept { t_pCurrentThread = thread; }

void SetMainThread(uint32_t threadId) noexcept { gnMainThreadId.store(threadId); }
bool bCallerIsMainThread() noexcept { return gnMainThreadId.load() == platform::CurrentThreadId(); }
void SetMainThreadStop(bool requested) noexcept {
  const std::lock_guard<std::mutex> hold(gMainThreadStopLock);
  if (requested && gbMainThreadClosing) return;
  if (!requested) gbMainThreadClosing = false;
  gbMainThreadStopRequested.store(requested);
}

void BeginMainThreadClosing() noexcept {
  const std::lock_guard<std::mutex> hold(gMainThreadStopLock);
  gbMainThreadClosing = true;
  gbMainThreadStopRequested.store(false);
}

const std::atomic<bool>* pCallerStopRequest() noexcept {
  if (CLanguageThread* self = pCallerThreadRecord()) return &self->bStopRequested;
  return bCallerIsMainThread() ? &gbMainThreadStopRequested : nullptr;
}

CLongWait::CLongWait() noexcept : m_passesLeft(bCallerIsMainThread() ? kBusyPasses : 0) {}

CLongWait::~CLongWait() {
  if (!m_application) return;
  m_application->EndBusy();
  m_application->nReleaseReference();
}

void CLongWait::Pass() noexcept {
  if (m_passesLeft == 0 || --m_passesLeft > 0) return;
  CVM* vm = CVM::pGet();
  m_application = vm ? vm->pTryTakeApplication() : nullptr;
  if (m_application) {
    m_application->BeginBusy();
  } else if (vm) {
    m_passesLeft = 1;  // asked again at the next pass
  }
}

bool bWaitLoop(platform::ObjectHandle object, int32_t timeout, int32_t waitingState, CLongWait* longWait) noexcept {
  using Clock = std::chrono::steady_clock;
  CLanguageThread* self = pCallerThreadRecord();
  const std::atomic<bool>* stop = pCallerStopRequest();
  if (self) self->nWaitingState.store(waitingState);
  const bool bForever = timeout < 0;
  const bool bSingleTest = timeout == 0;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(int64_t(timeout) * 10);
  uint32_t slice = bSingleTest ? 0 : 1;
  const CProgramLockLeft lockLeft;
  CLongWait ownLongWait;
  CLongWait& passes = longWait ? *longWait : ownLongWait;
  int32_t result;
  for (;;) {
    result = nWaitOnce(object, slice);
    if (result != kWaitTimeOut || bSingleTest) break;
    if (stop && stop->load()) break;
    // A pass of the loop is a safe point: a suspension waits here.
    if (self && self->bSuspendRequested.load()) self->bPassSafePoint();
    ServeMessages();
    RunMainThreadRequests();
    if (!bForever) {
      const Clock::time_point now = Clock::now();
      if (now >= deadline) break;
      if (deadline - now <= std::chrono::milliseconds(1)) {
        // The last wait lasts until the deadline.
        result = nWaitOnce(object, 1);
        break;
      }
    }
    passes.Pass();
  }
  if (self) self->nWaitingState.store(kThreadStateRunning);
  return result != kWaitTimeOut;
}

bool bWriteThreadDumpState(CBinaryStream& data, const SThreadDumpState& state) noexcept {
  try {
    const uint32_t outer = data.nBeginSizedBlock();
    const uint32_t inner = data.nBeginSizedBlock();
    const bool written = data.WriteUtf8Z(state.name) && data.WriteInt32(uint32_t(state.status)) &&
                         data.WriteInt32(uint32_t(state.waitingState)) && data.WriteInt32(uint32_t(state.priority)) &&
                         data.WriteInt64(nObjectIdentity(state.parent)) && data.WriteInt64(nObjectIdentity(state.context));
    data.nEndSizedBlock(inner);
    const bool stateWritten = written && (!state.record || bWriteExecutionState(data, *state.record));
    data.nEndSizedBlock(outer);
    return stateWritten;
  } catch (...) {
    return false;
  }
}

bool CLanguageThread::bWriteDumpState(CBinaryStream& data) const noexcept {
  return bWriteThreadDumpState(
      data, {m_name, nStatus.load(), nWaitingState.load(), nPriority.load(), pParent, pContext, this});
}

bool bWaitShownAsWaiting(platform::ObjectHandle object, int32_t timeout) noexcept {
  CLanguageThread* self = pCallerThreadRecord();
  if (self) self->nDebugState.store(kDebugThreadWaiting);
  const bool signalled = bWaitLoop(object, timeout);
  if (self) self->nDebugState.store(kDebugThreadRunning);
  return signalled;
}
