#pragma once
// Procedures whose calls do not run at once in the caller: queued to run
// after the current call, started as a timer, run in a new language thread
// or run on the main thread while the caller waits. The procedure's code
// entry carries its kind, its timer period and its thread start flags in
// its settings words.
#include <cstdint>

#include "vm/code/codestore/CodeEntry.h"

class CExecContext;
class CXError;
struct SArgumentCopier;
struct SObjectHolder;

// Kind bits of a procedure, tested in the order deferred, timer, thread,
// main thread.
enum : uint32_t {
  kProcedureInThread = 0x01,
  kProcedureOnTimer = 0x02,
  kProcedureDeferred = 0x04,       // queued in queue 0
  kProcedureDeferredLater = 0x08,  // queued in queue 1
  kProcedureSingleTimer = 0x10,    // with kProcedureOnTimer: one timer at a time
  kProcedureOnMainThread = 0x20,
  kProcedureSpecialKinds = 0x2f,
  kProcedureNotRunAtOnce = 0x0f,  // the kinds that never run in the caller
};

// Answers of CExecContext::nCallSpecial.
enum : int32_t { kSpecialFailed = 0, kSpecialDone = 1, kSpecialCallNormally = 2 };
// The answer of nStartTimerProcedure for a procedure that runs one timer at
// a time and has one: nothing is started, and a call of it runs as an
// ordinary one.
constexpr int32_t kTimerAlreadyRunning = kSpecialCallNormally;

// Asking a result of a call that does not run at once.
constexpr uint32_t kErrNoResultOfSpecialCall = 2929;

// Which settings words hold the kind, the timer period (hundredths of a
// second) and the thread start flags.
constexpr uint32_t kSettingProcedureKind = 1;
constexpr uint32_t kSettingTimerPeriod = 2;
constexpr uint32_t kSettingThreadFlags = 5;

inline uint32_t nProcedureKind(const CCodeEntry& procedure) noexcept {
  return procedure.anSettings[kSettingProcedureKind];
}
inline int32_t nProcedurePeriod(const CCodeEntry& procedure) noexcept {
  return int32_t(procedure.anSettings[kSettingTimerPeriod]);
}
inline uint32_t nProcedureThreadFlags(const CCodeEntry& procedure) noexcept {
  return procedure.anSettings[kSettingThreadFlags];
}

// A call by name of a procedure of a kind that does not run at once: the
// copied arguments go as a call's frame onto the running context's stack
// and the call goes as its kind says. kNameCallDone, kNameCallFailed (the
// error in the caller's m_clError), or kSpecialByNameNormally when the call
// is to run as an ordinary one.
constexpr int32_t kSpecialByNameNormally = -1;
int32_t nCallSpecialByName(CExecContext* pRunning, SObjectHolder* pPending, CCodeEntry* pProcedure,
                           const SArgumentCopier& copier, CExecContext* pCaller) noexcept;

// The language threads as the calls of thread procedures use them,
// installed by the machine at library start.
struct SProcedureThreads {
  // Whether the context's thread runs the procedure (its thread's own
  // procedure).
  bool (*pfnRunsProcedure)(const CExecContext& context, const CCodeEntry& procedure) noexcept;
  // Starts a new thread on the procedure with copies of the n values on top
  // of the caller's stack (the caller keeps them); false with the error set.
  bool (*pfnStart)(CExecContext* pCaller, CCodeEntry* pProcedure, uint32_t n, uint32_t nFlags,
                   CXError* pError) noexcept;
  // Asks the threads that run the procedure to stop.
  void (*pfnStopThreadsOf)(const CCodeEntry& procedure) noexcept;
};
// Asks the language threads that run the procedure to stop (none
// installed: nothing).
void StopProcedureThreads(const CCodeEntry& procedure) noexcept;
// Installs (or, with null, removes) the language threads.
void InstallProcedureThreads(const SProcedureThreads* pThreads) noexcept;
