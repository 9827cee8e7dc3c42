#pragma once
// A worker thread that runs one function of the communication library's
// serial-line and socket code, with a start handshake, a stop request and a
// wake-up semaphore, and thin wrappers over the platform's semaphores. The
// flags change only under the object's lock; waits for the other thread
// poll with a back-off sleep, never with the lock held. Stopping with the
// wait switch returns once the thread has ended: none outlives its object.
#include <cstdint>
#include <mutex>

#include "platform/Synchronization.h"

class CXError;
struct ModuleInfo;

// 0 with the new semaphore, else the platform's error number.
uint32_t nCreateSemaphore(platform::ObjectHandle* handle, int32_t initial, int32_t maximum) noexcept;
void CloseHandleIfSet(platform::ObjectHandle* handle) noexcept;
// 0 signalled, 1 timed out, 2 any other result.
uint32_t nWaitHandle(const platform::ObjectHandle* handle, uint32_t timeoutMs) noexcept;
// 0 released (the previous count stored when asked; a yield with the
// switch), 5 when the count would pass the maximum, 2 on another failure.
uint32_t nReleaseSemaphoreN(const platform::ObjectHandle* handle, int32_t count, int32_t* previous,
                            bool yield) noexcept;

namespace com {

// Polling with growing sleeps: the initial delay for the first rounds,
// then one step longer per round up to the maximum.
class CBackoffWait {
 public:
  CBackoffWait(uint32_t initial, uint32_t maximum, uint32_t rounds, uint32_t divisor) noexcept;
  void Sleep() noexcept;
  uint32_t delay() const noexcept { return m_delay; }

 private:
  uint32_t m_delay, m_maximum, m_rounds, m_step, m_round = 0;
};

class CWorkerThread {
 public:
  enum Flags : uint32_t {
    kStopped = 1,         // stopped, or asked to stop
    kStartRequested = 2,  // created, not yet running
    kRunning = 4,
    kStartSignal = 8,     // the start signal is given when the start ends
  };
  using ThreadFunction = void (*)(CWorkerThread* worker) noexcept;
  // Makes a thread that runs entry(argument); tests replace it.
  using ThreadMaker = platform::ObjectHandle (*)(uint32_t (*entry)(void*), void* argument, uint32_t* id);

  CWorkerThread() noexcept;
  CWorkerThread(const CWorkerThread&) = delete;
  CWorkerThread& operator=(const CWorkerThread&) = delete;
  ~CWorkerThread();

  // 0 not started, 1 started (or running already), 2 started but stopped
  // before the wait for the running state saw it run.
  uint32_t nStart(ThreadFunction function, void* context, bool waitRunning, bool startSignal,
                  uint32_t* threadId = nullptr) noexcept;
  // nStart; on 0 the error of that number from the table goes into the
  // error object with the platform's error code.
  uint32_t nStartOrReport(ThreadFunction function, void* context, bool waitRunning, bool startSignal,
                          uint32_t* threadId, CXError* error, const ModuleInfo* module, uint32_t number) noexcept;
  void Stop(bool wait) noexcept;
  // Called by the thread function when it starts working and when it ends.
  void MarkRunning() noexcept;
  void MarkStopped() noexcept;
  bool bIsRunning() noexcept;
  bool bStopRequested() noexcept;
  void MarkStartSignal() noexcept;
  uint32_t flags() noexcept;
  void* context() const noexcept { return m_context; }
  platform::ObjectHandle wakeSemaphore() const noexcept { return m_wake; }
  platform::ObjectHandle startSemaphore() const noexcept { return m_start; }

  static void SetThreadMaker(ThreadMaker maker) noexcept;

 private:
  static uint32_t Entry(void* self) noexcept;
  // Leaves the lock around each back-off sleep until done() holds.
  template <class Done>
  void WaitUntil(std::unique_lock<std::recursive_mutex>& lock, Done done) noexcept;
  void GiveStartSignal() noexcept;
  bool bCreateThread(uint32_t* threadId) noexcept;
  bool bThreadEnded() const noexcept;

  uint32_t m_flags = kStopped;
  std::recursive_mutex m_lock;
  platform::ObjectHandle m_start = platform::kNoObject;  // maximum count 1
  platform::ObjectHandle m_wake = platform::kNoObject;   // maximum count 0x7fffffff
  void* m_context = nullptr;
  ThreadFunction m_function = nullptr;
  platform::ObjectHandle m_thread = platform::kNoObject;
};

}  // namespace com
