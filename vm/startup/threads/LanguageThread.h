#pragma once
// The record of a thread that the language started: the interpreter's
// per-thread state (its base), its name, its system thread, its signals,
// the states that other threads ask of it and the execution context it runs
// its procedure in. A thread the machine did not start gets one, without a
// name, a system thread or a context, while it is registered. Other threads
// never stop or suspend it where it stands: they leave a request and clear
// its context's run flag, and the thread carries the request out at its
// next safe point (a jump or a call of the interpreter, a pass of its wait
// loop, the program lock).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Synchronization.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/startup/threads/ProgramLock.h"

class CBinaryStream;
class CCodeEntry;
class CContextCodeHost;
class CExecContext;
class IApplicationCompanion;
class CLanguageThreads;

// Waiting states of a thread.
enum : int32_t {
  kThreadStateRunning = 0,
  kThreadStateSuspended = 1,
  kThreadStateWaiting = 2,
  kThreadStateEndedWithChildren = 4,
};
// States of a thread as the debugger link shows it.
// Numbers of the threads: the main thread's, then the first language thread's.
inline constexpr uint16_t kMainThreadNumber = 1;
inline constexpr uint16_t kFirstLanguageThreadNumber = 2;
enum : int32_t { kDebugThreadSuspended = 1, kDebugThreadRunning = 2, kDebugThreadWaiting = 3 };
// Priorities of the language and the system priorities they stand for.
enum : int32_t { kPriorityLow = 0, kPriorityNormal = 1, kPriorityHigh = 2, kPriorityOnlyRead = -1 };
int32_t nSystemPriority(int32_t priority) noexcept;

// An event that outlives the record that sets it: waiters hold a share.
class CThreadEndSignal {
 public:
  CThreadEndSignal() noexcept : m_handle(platform::CreateEvent(true, false)) {}
  ~CThreadEndSignal() { platform::CloseObject(m_handle); }
  CThreadEndSignal(const CThreadEndSignal&) = delete;
  CThreadEndSignal& operator=(const CThreadEndSignal&) = delete;
  platform::ObjectHandle hHandle() const noexcept { return m_handle; }
  void Set() noexcept { platform::SetEvent(m_handle); }

 private:
  platform::ObjectHandle m_handle;
};
using ThreadEndSignal = std::shared_ptr<CThreadEndSignal>;

class CLanguageThread final : public SThreadRecord {
 public:
  // A record with its name (empty: none) made by the thread of parent
  // (null: the main thread); its run signal and end signal are made here.
  CLanguageThread(std::u16string name, std::u16string folded, CLanguageThread* parent) noexcept;
  // Sets the end signal, which wakes every waiter, and frees the signals.
  ~CLanguageThread();
  CLanguageThread(const CLanguageThread&) = delete;
  CLanguageThread& operator=(const CLanguageThread&) = delete;

  bool bMade() const noexcept { return m_lockWaiter.hRunSignal != platform::kNoObject && m_endSignal; }

  const uint16_t nNumber;
  const std::u16string folded;
  CLanguageThread* pParent;  // forgotten when it ends before its children

  // The thread's own signal (automatic reset), made when asked.
  platform::ObjectHandle hOwnSignal(bool create) noexcept;
  ThreadEndSignal EndSignal() const noexcept { return m_endSignal; }
  platform::ObjectHandle hRunSignal() const noexcept { return m_lockWaiter.hRunSignal; }
  SProgramLockWaiter& LockWaiter() noexcept { return m_lockWaiter; }

  // Requests of other threads, carried out by the thread itself.
  std::atomic<bool> bStopRequested{false};
  std::atomic<bool> bSuspendRequested{false};
  // Seen by other threads.
  std::atomic<int32_t> nStatus{0};  // 1 while suspended
  std::atomic<int32_t> nWaitingState{kThreadStateRunning};
  std::atomic<int32_t> nDebugState{kDebugThreadRunning};
  std::atomic<int32_t> nPriority{kPriorityNormal};

  // What the thread runs: its context (one reference), the context's code
  // host, the procedure with its argument count, the system thread.
  CExecContext* pContext = nullptr;
  std::unique_ptr<CContextCodeHost> codeHost;
  CCodeEntry* pProcedure = nullptr;
  uint32_t nArguments = 0;
  platform::ObjectHandle hThread = platform::kNoObject;
  // Set once the thread runs; the start that waits for it owns it.
  platform::ObjectHandle hStarted = platform::kNoObject;
  CXError error;
  CLanguageThreads* pManager = nullptr;
  // Living child threads; changed under the thread-list lock.
  int32_t nChildren = 0;
  // The record of a thread the machine did not start (a component's or a
  // host's), made when the thread registered: no system thread, no context.
  bool bRegistered = false;

  // Asks the thread to stop or to suspend itself at its next safe point.
  void RequestStop() noexcept;
  void RequestSuspension() noexcept;
  // Lets a suspended thread go on.
  void Resume() noexcept;
  // On the thread: carries out the requests; false once it is to stop.
  bool bPassSafePoint() noexcept;

  // The record's part of the program dump (bWriteThreadDumpState).
  bool bWriteDumpState(CBinaryStream& data) const noexcept;

 private:
  void WakeContext() noexcept;

  platform::ObjectHandle m_ownSignal = platform::kNoObject;
  std::atomic<bool> m_bOwnSignalMade{false};
  ThreadEndSignal m_endSignal;
  SProgramLockWaiter m_lockWaiter;
};

// What the program dump tells of a thread.
struct SThreadDumpState {
  const std::u16string& name;
  int32_t status;
  int32_t waitingState;
  int32_t priority;
  const void* parent;   // the parent's record (null: none)
  const void* context;  // the thread's execution context
  const SThreadRecord* record;  // the interpreter's state of the thread (null: none)
};
// A sized block holding a sized block with the name (UTF-8 with its
// terminating zero), status, waiting state, priority and the identities of
// the parent record and of the context, then the interpreter's state of
// the thread: a sized block with its exception state, the identity of the
// exception's context, its error status, the identities of the error's and
// of the current context, and the exception's error object (empty unless
// the thread writes its own block). False when a write failed.
bool bWriteThreadDumpState(CBinaryStream& data, const SThreadDumpState& state) noexcept;

// The language thread of the calling thread; null on the main thread and
// on threads the language did not start.
CLanguageThread* pCurrentLanguageThreadRecord() noexcept;
void SetCurrentLanguageThreadRecord(CLanguageThread* thread) noexcept;

// The main thread has no language record: it is the thread that made the
// machine, or the one that took the main thread over since, and the end of
// the program is its stop. Its waits see that stop as a language thread's
// waits see its own.
void SetMainThread(uint32_t threadId) noexcept;
bool bCallerIsMainThread() noexcept;
// True: the program's end was asked, the main thread's waits end; false:
// a program not yet ended.
void SetMainThreadStop(bool requested) noexcept;
// The main thread runs the closing code: its waits work again, and an end
// asked from now on no longer stops them.
void BeginMainThreadClosing() noexcept;
// The calling thread's record: its language thread's or, on a thread
// registered with the machine, its registered record's; null on the main
// thread and on other threads.
CLanguageThread* pCallerThreadRecord() noexcept;
// The stop request of the calling thread: its record's, the main thread's,
// or none (null) on a thread without a record.
const std::atomic<bool>* pCallerStopRequest() noexcept;

// Result of one wait of the wait loop.
enum : int32_t { kWaitSignalled = 0, kWaitTimeOut = 1, kWaitFailure = 2 };
// Time-outs are hundredths of a second; -1 never ends.
constexpr int32_t kThreadWaitForever = -1;

// The passes of one wait, counted across the wait loops that renew it: a
// wait of the main thread that lasts long enough shows the application busy
// until the count ends (its hold on the application object goes back).
class CLongWait {
 public:
  CLongWait() noexcept;
  ~CLongWait();
  CLongWait(const CLongWait&) = delete;
  CLongWait& operator=(const CLongWait&) = delete;
  void Pass() noexcept;

 private:
  int32_t m_passesLeft;
  IApplicationCompanion* m_application = nullptr;
};

// The calling thread's takes of the program lock, given back for the life
// of a wait (waits never hold it) and taken again at its end.
class CProgramLockLeft {
 public:
  CProgramLockLeft() noexcept;
  ~CProgramLockLeft();
  CProgramLockLeft(const CProgramLockLeft&) = delete;
  CProgramLockLeft& operator=(const CProgramLockLeft&) = delete;

 private:
  int32_t m_takes;
};

// The wait loop: waits on the object (none: sleeps) for the time-out,
// 1 ms at a time, serving the calling thread's paint, activation and timer
// messages between the waits so that its windows stay alive, and leaving
// early when a stop is asked of the calling thread. The program lock is
// left for the wait and taken again after it. The calling
// thread shows the waiting state meanwhile; a long wait of the main thread
// shows the application busy until it ends (a wait renewed in several
// loops passes its own count). True when the object was signalled or the
// wait failed, false on time-out (or a stop).
bool bWaitLoop(platform::ObjectHandle object, int32_t timeout, int32_t waitingState = kThreadStateWaiting,
               CLongWait* longWait = nullptr) noexcept;
// The wait loop on a synchronisation object or a thread's end: the calling
// thread's record shows the debugger that it waits meanwhile.
bool bWaitShownAsWaiting(platform::ObjectHandle object, int32_t timeout) noexcept;
