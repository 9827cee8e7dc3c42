#pragma once
// Calls queued to run after the current call, and timers that call a
// procedure: the records that hold a call's procedure and its argument
// values, the machine's timer table and the timers a context owns, which
// stop when the context ends.
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "vm/interpreter/context/ContextOwnedObjects.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/timers/TimerTable.h"

class CCodeEntry;
class CExecContext;

// A queued call: the procedure, its argument values (moved out of the
// caller's stack), the element it runs in the name of, the context that
// queued it (one reference when it is not the context of the queue) and
// the class instance it applies to (one reference).
class CDeferredCall final : public IDeferredCall {
 public:
  CDeferredCall(CCodeEntry* pProcedure, CExecContext* pQueue, CExecContext* pQueuedBy) noexcept;
  void Discard() noexcept override;

  CCodeEntry* pProcedure;
  std::vector<CStackEntry> arguments;
  void* pElement = nullptr;
  CExecContext* pQueue;  // the context whose queue holds the record
  CExecContext* pQueuedBy;
  SObjectHolder instance{};

 private:
  ~CDeferredCall();
};

// A timer's call: the procedure with copies of its arguments, run in the
// context that started it each time the timer fires.
struct STimerCall {
  STimerProcedure procedure;  // its call data is this record
  CExecContext* pContext = nullptr;
  CCodeEntry* pProcedure = nullptr;
  std::vector<CStackEntry> arguments;
  SObjectHolder instance{};
  int32_t nCountdown = 0;
  // The timer's hold and one per run under way: a timer stopped from its
  // own procedure lets its call end first.
  std::atomic<uint32_t> nUses{1};
};

// The timers a context started and the procedure each one calls; stopped
// when the context ends.
class CContextTimers {
 public:
  CContextTimers() = default;
  CContextTimers(const CContextTimers&) = delete;
  CContextTimers& operator=(const CContextTimers&) = delete;
  ~CContextTimers() { StopAll(); }

  CTimerOwnerList owner;
  std::vector<std::pair<CCodeEntry*, int32_t>> procedures;  // {procedure, timer number}
  int32_t nRunning = -1;  // the timer whose procedure runs in the context

  // Keeps the procedure of a started timer, in place of what the number
  // called before.
  void Track(CCodeEntry* pProcedure, int32_t nTimer);

  // The running timer of a procedure, -1 when it has none.
  int32_t nTimerOf(const CCodeEntry* pProcedure) const noexcept;
  // Stops the timers of a procedure (of every procedure with null).
  void StopTimersOf(const CCodeEntry* pProcedure) noexcept;
  void StopAll() noexcept { StopTimersOf(nullptr); }
};

// The machine's timer table (made at library start) and the window layer's
// timer service it uses once installed.
void InstallMachineTimers() noexcept;
CTimerTable* pMachineTimerTable() noexcept;
void SetTimerServiceProvider(ITimerService* (*pfnProvider)() noexcept) noexcept;

// Stops the timer of that number (nothing for an unknown one) and forgets
// it in the context's list.
void StopTimerNumber(CExecContext* pContext, int32_t nTimer) noexcept;

// A timer that fired runs in two steps, so that a caller takes the call
// while it knows the timer still runs (a stop on another thread may give
// the call back meanwhile): the record's call with one more use, null when
// it calls nothing; then its run with the timer of that number marked as
// running in its context, which gives the use back: false when the call
// failed (its error is in the context).
STimerCall* pTakeTimerCall(STimerRecord* pRecord) noexcept;
bool bRunTimerCall(STimerCall* pCall, int32_t nTimer) noexcept;
