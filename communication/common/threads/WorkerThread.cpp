#include "communication/common/threads/WorkerThread.h"

#include "common/errors/CXError.h"
#include "platform/LastError.h"
#include "platform/Threads.h"

namespace {

constexpr uint32_t kTooManyPosts = 298;
constexpr uint32_t kCreateAttempts = 11;
constexpr uint32_t kCreateRetryMs = 40;

platform::ObjectHandle MakeThread(uint32_t (*entry)(void*), void* argument, uint32_t* id) {
  return platform::StartThread(entry, argument, id);
}

com::CWorkerThread::ThreadMaker gMaker = MakeThread;

}  // namespace

uint32_t nCreateSemaphore(platform::ObjectHandle* handle, int32_t initial, int32_t maximum) noexcept {
  *handle = platform::CreateSemaphore(initial, maximum);
  return *handle ? 0 : platform::GetLastError();
}

void CloseHandleIfSet(platform::ObjectHandle* handle) noexcept {
  if (*handle) platform::CloseObject(*handle);
  *handle = platform::kNoObject;
}

uint32_t nWaitHandle(const platform::ObjectHandle* handle, uint32_t timeoutMs) noexcept {
  const uint32_t result = platform::WaitForObject(*handle, timeoutMs);
  return result == 0 ? 0 : result == platform::kWaitTimedOut ? 1 : 2;
}

uint32_t nReleaseSemaphoreN(const platform::ObjectHandle* handle, int32_t count, int32_t* previous,
                            bool yield) noexcept {
  int32_t before = 0;
  if (!platform::ReleaseSemaphore(*handle, count, &before))
    return platform::GetLastError() == kTooManyPosts ? 5 : 2;
  if (previous) *previous = before;
  if (yield) platform::Sleep(0);
  return 0;
}

namespace com {

CBackoffWait::CBackoffWait(uint32_t initial, uint32_t maximum, uint32_t rounds, uint32_t divisor) noexcept
    : m_delay(initial), m_maximum(maximum), m_rounds(rounds) {
  const uint32_t step = divisor ? (maximum - initial) / divisor : 0;
  m_step = step ? step : 1;
}

void CBackoffWait::Sleep() noexcept {
  platform::Sleep(m_delay);
  if (++m_round > m_rounds && m_delay < m_maximum) m_delay = m_delay + m_step > m_maximum ? m_maximum : m_delay + m_step;
}

namespace {

CBackoffWait PollingWait() noexcept { return CBackoffWait(1, 100, 100, 100); }

}  // namespace

CWorkerThread::CWorkerThread() noexcept {
  nCreateSemaphore(&m_start, 0, 1);
  nCreateSemaphore(&m_wake, 0, 0x7fffffff);
}

CWorkerThread::~CWorkerThread() {
  Stop(true);
  CloseHandleIfSet(&m_start);
  CloseHandleIfSet(&m_wake);
}

void CWorkerThread::SetThreadMaker(ThreadMaker maker) noexcept { gMaker = maker ? maker : MakeThread; }

template <class Done>
void CWorkerThread::WaitUntil(std::unique_lock<std::recursive_mutex>& lock, Done done) noexcept {
  CBackoffWait wait = PollingWait();
  while (!done()) {
    lock.unlock();
    wait.Sleep();
    lock.lock();
  }
}

uint32_t CWorkerThread::Entry(void* self) noexcept {
  auto* worker = static_cast<CWorkerThread*>(self);
  try {
    worker->m_function(worker);
  } catch (...) {
  }
  return 0;
}

// A function that returned without marking its end still ends the waits.
bool CWorkerThread::bThreadEnded() const noexcept {
  return m_thread && platform::WaitForObject(m_thread, 0) == 0;
}

bool CWorkerThread::bCreateThread(uint32_t* threadId) noexcept {
  CloseHandleIfSet(&m_thread);
  for (uint32_t attempt = 0; attempt < kCreateAttempts; ++attempt) {
    if (attempt) platform::Sleep(kCreateRetryMs);
    m_thread = gMaker(Entry, this, threadId);
    if (m_thread) return true;
  }
  return false;
}

uint32_t CWorkerThread::nStart(ThreadFunction function, void* context, bool waitRunning, bool startSignal,
                               uint32_t* threadId) noexcept {
  std::unique_lock<std::recursive_mutex> lock(m_lock);
  const auto runningOrEnded = [this] { return (m_flags & (kRunning | kStopped)) || bThreadEnded(); };
  if (m_flags & (kRunning | kStartRequested)) {
    if (!(m_flags & kStartRequested) && !(m_flags & kStopped)) return 1;
    if ((m_flags & kRunning) && (m_flags & kStopped)) WaitUntil(lock, [this] { return !(m_flags & kRunning); });
    if (m_flags & (kRunning | kStartRequested)) {
      if (!waitRunning) return 1;
      WaitUntil(lock, runningOrEnded);
      return (m_flags & kRunning) ? 1 : 2;
    }
  }
  m_flags = kStartRequested;
  m_context = context;
  if (startSignal) m_flags |= kStartSignal;
  m_function = function;
  if (!bCreateThread(threadId)) {
    lock.unlock();
    if (startSignal) GiveStartSignal();
    lock.lock();
    m_flags = kStopped;
    return 0;
  }
  lock.unlock();
  platform::Sleep(0);
  if (!waitRunning) return 1;
  lock.lock();
  WaitUntil(lock, runningOrEnded);
  return (m_flags & kRunning) ? 1 : 2;
}

uint32_t CWorkerThread::nStartOrReport(ThreadFunction function, void* context, bool waitRunning, bool startSignal,
                                       uint32_t* threadId, CXError* error, const ModuleInfo* module,
                                       uint32_t number) noexcept {
  const uint32_t started = nStart(function, context, waitRunning, startSignal, threadId);
  if (started != 0) return started == 1 ? 1 : 2;
  if (error) {
    const uint32_t code = platform::GetLastError();
    error->SetError(module, number);
    error->SetSystemError(code);
  }
  return 0;
}

void CWorkerThread::GiveStartSignal() noexcept {
  bool release = false;
  {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    release = (m_flags & kStartSignal) && (m_flags & kStartRequested);
    if (release) m_flags &= ~(kStartRequested | kStartSignal);
    m_flags &= ~kStartSignal;
  }
  if (release) nReleaseSemaphoreN(&m_start, 1, nullptr, true);
}

void CWorkerThread::Stop(bool wait) noexcept {
  {
    std::unique_lock<std::recursive_mutex> lock(m_lock);
    if (!m_thread) return;
    if (!(m_flags & kRunning))
      WaitUntil(lock, [this] { return (m_flags & (kRunning | kStopped)) != 0 || bThreadEnded(); });
    m_flags |= kStopped;
  }
  GiveStartSignal();
  nReleaseSemaphoreN(&m_wake, 1, nullptr, true);
  if (!wait) return;
  std::unique_lock<std::recursive_mutex> lock(m_lock);
  WaitUntil(lock, [this] {
    m_flags |= kStopped;
    return !(m_flags & kRunning) || bThreadEnded();
  });
  const platform::ObjectHandle thread = m_thread;
  m_thread = platform::kNoObject;
  lock.unlock();
  // The thread's end: nothing of it runs once the object is gone.
  platform::WaitForObject(thread, platform::kWaitForever);
  platform::CloseObject(thread);
}

void CWorkerThread::MarkRunning() noexcept {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_flags = (m_flags & ~(kStartRequested | kRunning)) | kRunning;
}

void CWorkerThread::MarkStopped() noexcept {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_flags = (m_flags & ~kRunning) | kStopped;
}

bool CWorkerThread::bIsRunning() noexcept {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return (m_flags & kRunning) != 0;
}

bool CWorkerThread::bStopRequested() noexcept {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return (m_flags & kStopped) != 0;
}

void CWorkerThread::MarkStartSignal() noexcept {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (m_flags & (kRunning | kStartRequested)) m_flags |= kStartSignal;
}

uint32_t CWorkerThread::flags() noexcept {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_flags;
}

}  // namespace com
