#pragma once
// The language's threads as the machine keeps them: the list of running
// threads in their order of creation, thread starts on a procedure, and
// the operations the language asks of threads by name (stop, wait, signal,
// suspend, resume, priority, status), with the program lock and the
// thread-mode flags. Names compare folded (case and accents ignored); "."
// names the main thread, an empty name the calling thread. Every look-up
// runs under the thread-list lock; no wait holds it. The records of
// threads that registered with the machine (components' and hosts'
// threads) join the list while they are registered, without a name: the
// machine never waits for their threads, and asks them to stop (their waits
// end) while the components unload.
#include <cstdint>
#include <string>
#include <vector>

#include "vm/interpreter/threads/ThreadRecordNodes.h"
#include "vm/startup/threads/LanguageThread.h"
#include "vm/startup/threads/ProgramLock.h"

class CExecContext;
struct SRecordedThread;
class CXError;
struct SProcessLocks;

enum : uint32_t {
  kErrThreadProcedureMissing = 1027,
  kErrThreadSystemCall = 2901,
  kErrThreadNameUsed = 2902,
  kErrThreadSignalsItself = 2903,
  kErrThreadSuspendsItself = 2904,
  kErrMainThreadSuspended = 2905,
  kErrThreadResumesItself = 2906,
  kErrMainThreadResumed = 2907,
  kErrThreadWaitsForItself = 2908,
  kErrMainThreadWaitedFor = 2909,
  kErrProcedureInThread = 2918,
  kErrProcedureInUnnamedThread = 2922,
  kErrOperationRefused = 2930,
};
// Start flags: a class's procedure runs from the main context; the caller
// waits until the thread runs.
enum : uint32_t { kStartFromMainContext = 0x2, kStartWaitsForThread = 0x4 };
// Thread-mode flags: a procedure may run in several threads at once.
enum : uint32_t { kThreadModeSharedProcedures = 0x1 };
// The context kind of a thread's context.
constexpr int32_t kThreadContextKind = 5;
inline constexpr char16_t kMainThreadName[] = u".";

// Tells the run's debugger link (when there is one) that a thread ended.
void TellDebuggerThreadEnded(const SThreadRecord* thread) noexcept;
// Installs that notice for the threads whose contexts are made for calls
// from other threads (vm/code/threads/ThreadContexts.h).
void InstallThreadEndNotice() noexcept;

class CLanguageThreads final : public IThreadRecordMaker {
 public:
  // endProgram ends the program (the stop of the main thread).
  CLanguageThreads(SProcessLocks& locks, void (*endProgram)(void* owner) noexcept, void* owner) noexcept;
  // Stops every thread and waits for its end.
  ~CLanguageThreads();
  CLanguageThreads(const CLanguageThreads&) = delete;
  CLanguageThreads& operator=(const CLanguageThreads&) = delete;

  // Starts a thread of that name on the procedure that the caller's
  // context names so, with the caller's n top stack values as its
  // arguments (copied; the caller keeps them).
  bool bStart(CExecContext* caller, const char16_t* name, const char16_t* procedure, uint32_t flags, uint32_t n,
              CXError* error) noexcept;
  // The same under the first free name "Automatique - %03d".
  bool bStartAutomatic(CExecContext* caller, const char16_t* procedure, uint32_t flags, uint32_t n,
                       CXError* error) noexcept;
  // The same on a procedure's own code.
  bool bStartProcedure(CExecContext* caller, CCodeEntry* procedure, uint32_t flags, uint32_t n,
                       CXError* error) noexcept;
  // Stops a thread and waits at most the time-out (hundredths of a second,
  // -1 infinite) for its end; ended tells whether it ended in time. An
  // unknown name stops nothing (ended). The main thread's stop ends the
  // program; a thread's stop of itself raises its context's state.
  bool bStop(const char16_t* name, int32_t timeout, bool* ended, CXError* error) noexcept;
  bool bWait(const char16_t* name, int32_t timeout, bool* ended, CXError* error) noexcept;
  // Sets the thread's own signal; the calling thread waits for its own.
  bool bSignal(const char16_t* name, CXError* error) noexcept;
  bool bWaitForSignal(int32_t timeout, bool* signalled) noexcept;
  // The suspension takes effect at the thread's next safe point.
  bool bSuspend(const char16_t* name, CXError* error) noexcept;
  bool bResume(const char16_t* name, CXError* error) noexcept;
  // The previous priority (-1: no such thread); kPriorityOnlyRead changes
  // nothing. The system thread takes the new priority first: when it
  // refuses (error 2901), the thread keeps the one it had.
  int32_t nPriority(const char16_t* name, int32_t priority, CXError* error) noexcept;
  // 1 suspended, 0 running, -1 no such thread.
  int32_t nStatus(const char16_t* name) noexcept;
  // Option -1 reads; bit 0 clears, bit 1 sets the shared-procedure flag.
  // Answers the previous flags as 5 + bit 0 + 4 x bit 1.
  int32_t nThreadMode(int32_t option) noexcept;
  int32_t nCount() noexcept;
  // The program dump's thread records, under the thread-list lock: their
  // count, then for each a sized block with its identity and its state.
  bool bWriteDumpStates(CBinaryStream& data) noexcept;
  // What the thread records of the threads say (for an output that starts
  // while threads run), taken under the thread-list lock alone.
  std::vector<SRecordedThread> RecordedThreads() const;
  // Asks the threads that run the procedure to stop.
  void StopThreadsOf(const CCodeEntry* procedure) noexcept;
  // The calling thread's record: a language thread's or a registered
  // one's; null on the main thread and on threads without one.
  CLanguageThread* pCallerRecord() noexcept;
  // Asks the registered threads to stop (their records stay): their waits
  // end. Once what they were stopped for is done, ClearRegisteredStops
  // lets them wait and take the program lock again.
  void StopRegistered() noexcept;
  void ClearRegisteredStops() noexcept;

  // The program lock for the calling thread; false when a stop was asked
  // of it while it waited. Installed as the lock of the component variables
  // while the machine lives.
  bool bTakeProgramLock() noexcept;
  void ReleaseProgramLock() noexcept;
  bool bHoldsProgramLock() noexcept;
  // The calling thread's takes, given back for a wait (0: it held none) and
  // taken back after it.
  int32_t nLeaveProgramLock() noexcept;
  void TakeProgramLockBack(int32_t takes) noexcept;
  CProgramLock& ProgramLock() noexcept { return m_programLock; }

  // The body of a thread's system thread (given its record).
  static uint32_t RunThread(void* record) noexcept;

  // The record of a registering thread, listed until it is destroyed; its
  // destruction stops it (its waits on its own signal end).
  SThreadRecord* pMakeRecord(uint32_t threadId, uintptr_t stackLimit) noexcept override;
  void DestroyRecord(SThreadRecord* record) noexcept override;

 private:
  // A start on the procedure's code when given, else on the procedure of
  // the name.
  bool bStartOn(CExecContext* caller, const char16_t* name, CCodeEntry* entry, const char16_t* procedure,
                uint32_t flags, uint32_t n, CXError* error) noexcept;
  bool bStartAutomaticOn(CExecContext* caller, CCodeEntry* entry, const char16_t* procedure, uint32_t flags,
                         uint32_t n, CXError* error) noexcept;
  // Under the thread-list lock.
  CLanguageThread* pFind(const std::u16string& folded) noexcept;
  bool bIsSelf(const std::u16string& folded) noexcept;
  // The thread's context is made from parent, its arguments are the
  // caller's n top stack values.
  CLanguageThread* pMake(CExecContext* caller, CExecContext& parent, const char16_t* name, std::u16string folded,
                         CCodeEntry* procedure, uint32_t n, CXError* error) noexcept;
  bool bCheckProcedureFree(const char16_t* name, CCodeEntry* procedure, const char16_t* procedureName,
                           CXError* error) noexcept;
  // The end of a thread, on the thread.
  void End(CLanguageThread* thread) noexcept;
  void Destroy(CLanguageThread* thread) noexcept;
  void StopSelf() noexcept;
  platform::ObjectHandle hMainSignal() noexcept;

  SProcessLocks& m_locks;
  void (*m_endProgram)(void*) noexcept;
  void* m_owner;
  std::vector<CLanguageThread*> m_threads;  // running or registered, in creation order
  std::vector<CLanguageThread*> m_ended;    // ended, waiting for children
  uint32_t m_threadMode = 0;
  uint32_t m_automaticNames = 0;
  platform::ObjectHandle m_mainSignal = platform::kNoObject;
  CProgramLock m_programLock;
};
