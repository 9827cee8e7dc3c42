#include "vm/startup/run/ApplicationTimers.h"

#include "common/component/ApplicationCompanion.h"
#include "common/component/TimerTarget.h"
#include "common/errors/CXError.h"
#include "vm/Source/DeferredCalls.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/variables/timers/TimerTable.h"

namespace {

using AddTimer = uint32_t (IApplicationCompanion::*)(uint32_t, ITimerTarget*, uintptr_t, CXError*) noexcept;

// The application object with a reference for the caller, or null: none
// yet, or another thread holds the machine's main lock.
class CHeldApplication {
 public:
  CHeldApplication() noexcept {
    CVM* vm = CVM::pGet();
    m_application = vm ? vm->pTryTakeApplication() : nullptr;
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

// One object serves every timer: as the target of each timer it runs the
// record handed back with the timer; it lives as long as the process, so
// its references are not counted.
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
  void KillTimer(uint32_t hTimer, int32_t) noexcept override {
    CHeldApplication application;
    if (application.pGet()) application.pGet()->RemoveTimer(hTimer);
  }

  void AddReference() noexcept override {}
  void Release() noexcept override {}
  void Run(uintptr_t record) noexcept override { bRunTimerCall(reinterpret_cast<STimerRecord*>(record)); }
  // The calls run in the contexts of the user-interface thread.
  bool bRunsOnAnyThread() noexcept override { return false; }

 private:
  // The refusal's error stays the application's: the start answers 0.
  uint32_t nCreate(AddTimer add, uint32_t nPeriodMs, STimerRecord* pRecord) noexcept {
    CHeldApplication application;
    if (!application.pGet()) return 0;
    CXError refusal;
    return (application.pGet()->*add)(nPeriodMs, this, reinterpret_cast<uintptr_t>(pRecord), &refusal);
  }
};

CApplicationTimers gTimers;

}  // namespace

ITimerService* pApplicationTimerService() noexcept {
  CHeldApplication application;
  return application.pGet() ? &gTimers : nullptr;
}

void InstallApplicationTimers() noexcept { SetTimerServiceProvider(pApplicationTimerService); }
