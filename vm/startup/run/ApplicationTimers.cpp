#include "vm/startup/run/ApplicationTimers.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

#include "common/component/ApplicationCompanion.h"
#include "common/component/TimerTarget.h"
#include "common/errors/CXError.h"
#include "vm/interpreter/calls/DeferredCalls.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/threads/LanguageThread.h"
#include "vm/variables/timers/TimerTable.h"

namespace {

using AddTimer = uint32_t (IApplicationCompanion::*)(uint32_t, ITimerTarget*, uintptr_t, CXError*) noexcept;

// The application object with a reference for the caller, or null when
// the run has none. The main thread waits for the machine's main lock;
// another thread, whose timers the application refuses, never waits while
// it may hold the timer table's lock.
class CHeldApplication {
 public:
  CHeldApplication() noexcept {
    CVM* vm = CVM::pGet();
    if (!vm) m_application = nullptr;
    else m_application = bCallerIsMainThread() ? vm->pTakeApplication() : vm->pTryTakeApplication();
  }
  ~CHeldApplication() {
    if (m_application) m_application->nReleaseReference();
  }
  CHeldApplication(const CHeldApplication&) = delete;
  CHeldApplication& operator=(const CHeldApplication&) = delete;
  IApplicationCompanion* pGet() const noexcept { return m_application; }

 private:
  IApplicationCompanion* m_application;
};

// One object serves every timer; it lives as long as the process, so its
// references are not counted. Each timer carries a ticket of its own as the
// word the application hands back when it fires. A stop retires the ticket
// before anything else: a timer the application still runs (stopped from
// another thread, whose removal waits for the user-interface thread) then
// runs nothing, whether its record is free, reused or gone, and is removed
// when it next fires.
class CApplicationTimers final : public ITimerService, public ITimerTarget {
 public:
  // Operation 12 of the service: the application's system timer.
  uint32_t nCreateTimerFlagged(uint32_t nPeriodMs, CExecContext*, STimerRecord* pRecord, void*) noexcept override {
    return nCreate(&IApplicationCompanion::nAddSystemTimer, nPeriodMs, pRecord);
  }
  // Operation 21: the timer the message loops run.
  uint32_t nCreateTimer(uint32_t nPeriodMs, CExecContext*, STimerRecord* pRecord, void*) noexcept override {
    return nCreate(&IApplicationCompanion::nAddTickTimer, nPeriodMs, pRecord);
  }
  // Operation 13. The application's timers belong to the user-interface
  // thread: another thread only retires the ticket.
  void KillTimer(uint32_t hTimer, int32_t) noexcept override {
    if (!hTimer) return;  // no timer has it: the tickets being made have it
    {
      const std::lock_guard<std::mutex> hold(m_lock);
      for (STicket& ticket : m_tickets)
        if (ticket.hTimer == hTimer) ticket.pRecord = nullptr;
    }
    if (bCallerIsMainThread()) Remove(hTimer);
  }

  // The main thread waits for the machine's main lock in every create and
  // remove; a thread that holds it (a component's load) may start a timer:
  // the main lock comes first, then the table's.
  std::unique_lock<std::recursive_mutex> LockBeforeTable() noexcept override {
    if (!CVM::pGet() || !bCallerIsMainThread()) return {};
    return CVM::MainLockWhileThreaded();
  }

  void AddReference() noexcept override {}
  void Release() noexcept override {}
  // The call is taken while the ticket holds: a stop retires the ticket
  // before it gives the call back.
  void Run(uintptr_t nTicket) noexcept override {
    STimerCall* pCall = nullptr;
    int32_t nTimer = 0;
    uint32_t hRetired = 0;
    {
      const std::lock_guard<std::mutex> hold(m_lock);
      auto found = std::find_if(m_tickets.begin(), m_tickets.end(),
                                [nTicket](const STicket& ticket) { return ticket.nTicket == nTicket; });
      if (found == m_tickets.end()) return;
      if (found->pRecord) {
        pCall = pTakeTimerCall(found->pRecord);
        nTimer = found->pRecord->nNumber;
      } else {
        hRetired = found->hTimer;
      }
    }
    if (pCall) bRunTimerCall(pCall, nTimer);
    else if (hRetired) Remove(hRetired);
  }
  // The calls run in the contexts of the user-interface thread.
  bool bRunsOnAnyThread() noexcept override { return false; }

 private:
  struct STicket {
    uintptr_t nTicket;
    uint32_t hTimer;
    STimerRecord* pRecord;  // null once stopped
  };

  // The refusal's error stays the application's: the start answers 0.
  uint32_t nCreate(AddTimer add, uint32_t nPeriodMs, STimerRecord* pRecord) noexcept {
    CHeldApplication application;
    if (!application.pGet()) return 0;
    uintptr_t nTicket;
    {
      const std::lock_guard<std::mutex> hold(m_lock);
      if (++m_nLastTicket == 0) ++m_nLastTicket;
      nTicket = m_nLastTicket;
      try {
        m_tickets.push_back({nTicket, 0, pRecord});
      } catch (...) {
        return 0;
      }
    }
    CXError refusal;
    const uint32_t hTimer = (application.pGet()->*add)(nPeriodMs, this, nTicket, &refusal);
    const std::lock_guard<std::mutex> hold(m_lock);
    auto made = std::find_if(m_tickets.begin(), m_tickets.end(),
                             [nTicket](const STicket& ticket) { return ticket.nTicket == nTicket; });
    if (hTimer) made->hTimer = hTimer;
    else m_tickets.erase(made);
    return hTimer;
  }
  // Takes the timer from the application (when there still is one) and
  // forgets its ticket.
  void Remove(uint32_t hTimer) noexcept {
    {
      CHeldApplication application;
      if (application.pGet()) application.pGet()->RemoveTimer(hTimer);
    }
    const std::lock_guard<std::mutex> hold(m_lock);
    std::erase_if(m_tickets, [hTimer](const STicket& ticket) { return ticket.hTimer == hTimer; });
  }

  std::mutex m_lock;
  std::vector<STicket> m_tickets;
  uintptr_t m_nLastTicket = 0;
};

// Never destroyed: the machine's timer table, itself static, may stop
// timers through it while the library unloads.
CApplicationTimers* pTimers() noexcept {
  static CApplicationTimers* const timers = new (std::nothrow) CApplicationTimers;
  return timers;
}

// A run with a user interface whose project did not make the application
// object at its start makes it at the first timer start of its main thread.
bool bLoadsControlLibraryHere(CVM& vm) noexcept {
  return bCallerIsMainThread() && !vm.bNoUserInterface() && vm.pManager();
}

}  // namespace

ITimerService* pApplicationTimerService() noexcept {
  CVM* vm = CVM::pGet();
  if (!vm) return nullptr;
  if (bLoadsControlLibraryHere(*vm) && !vm->bInitControlLibrary()) return nullptr;
  CHeldApplication application;
  return application.pGet() ? pTimers() : nullptr;
}

void InstallApplicationTimers() noexcept { SetTimerServiceProvider(pApplicationTimerService); }
