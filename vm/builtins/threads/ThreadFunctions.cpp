#include "vm/builtins/threads/ThreadFunctions.h"

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/builtins/frame/BuiltinFrame.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/threads/MainThreadRequests.h"
#include "vm/startup/threads/LanguageThread.h"
#include "vm/startup/threads/SyncCalls.h"
#include "vm/variables/signals/Signal.h"

namespace {

enum : uint32_t {
  kThreadStart = 49,
  kThreadWait = 50,
  kThreadStop = 51,
  kThreadWaitSignal = 52,
  kThreadSignal = 53,
  kThreadSuspend = 54,
  kThreadResume = 55,
  kThreadPriority = 56,
  kThreadState = 57,
  kThreadMode = 58,
  kSectionEnter = 59,
  kSectionLeave = 60,
  kSemaphoreCreate = 68,
  kSemaphoreDestroy = 69,
  kSemaphoreTake = 70,
  kSemaphoreGiveBack = 71,
  kSignalCreate = 72,
  kSignalDestroy = 73,
  kSignalWait = 74,
  kSignalChange = 75,
  kThreadPause = 142,
  kSignalSet = 335,
  kSignalReset = 336,
};

// The declared arguments of the thread start: name, mode, procedure.
constexpr uint32_t kStartDeclared = 3;
// Defaults of the optional arguments.
constexpr int32_t kDefaultSemaphoreMaximum = 1;
constexpr int32_t kDefaultSemaphoreTaken = 0;
constexpr int32_t kDefaultSignalMode = 0;     // automatic reset
constexpr int32_t kDefaultSignalInitial = 1;  // not set
constexpr int32_t kDefaultGiveBackCount = 1;

const char16_t* Name(void* const* arguments, uint32_t position) noexcept {
  const CRefString* text = pTextArgument(arguments, position);
  return pszOrEmpty(text);
}

// The time-out at the position (default: without limit) in hundredths;
// false with error 2920 for one below -1.
bool bTimeout(const SBuiltinCall& call, CComponentBase* library, void* const* arguments, uint32_t position,
              int32_t* hundredths) noexcept {
  const int32_t milliseconds = nOptionalIntArgument(call, arguments, position, -1);
  if (milliseconds < -1) {
    SetHeldError(library, kErrInvalidTimeout);
    return false;
  }
  *hundredths = nTimeoutInHundredths(milliseconds);
  return true;
}

CXError* Error(CComponentBase* library) noexcept { return pCallError(library); }

void StartThread(SBuiltinCall& call, CComponentBase* library, void** arguments, CVM& vm) {
  vm.Threads().bStart(call.pContext, Name(arguments, 0), Name(arguments, 2), uint32_t(nIntArgument(arguments, 1)),
                        nFurtherArgumentCount(call, kStartDeclared), Error(library));
}

void WaitForThread(SBuiltinCall& call, CComponentBase* library, void** arguments, CVM& vm) {
  int32_t timeout;
  bool ended = false;
  if (bTimeout(call, library, arguments, 1, &timeout))
    vm.Threads().bWait(Name(arguments, 0), timeout, &ended, Error(library));
  SetTruthResult(call, ended);
}

void StopThread(SBuiltinCall& call, CComponentBase* library, void** arguments, CVM& vm) {
  int32_t timeout;
  const bool ended = bTimeout(call, library, arguments, 1, &timeout) &&
                     nThreadRequest(vm, Name(arguments, 0), timeout, Error(library));
  SetTruthResult(call, ended);
}

void WaitForOwnSignal(SBuiltinCall& call, CComponentBase* library, void** arguments, CVM& vm) {
  int32_t timeout;
  SetTruthResult(call, bTimeout(call, library, arguments, 0, &timeout) && bWaitThreadSignal(vm, timeout));
}

void SignalThread(SBuiltinCall&, CComponentBase* library, void** arguments, CVM& vm) {
  vm.Threads().bSignal(Name(arguments, 0), Error(library));
}

void SuspendThread(SBuiltinCall&, CComponentBase* library, void** arguments, CVM& vm) {
  vm.Threads().bSuspend(Name(arguments, 0), Error(library));
}

void ResumeThread(SBuiltinCall&, CComponentBase* library, void** arguments, CVM& vm) {
  vm.Threads().bResume(Name(arguments, 0), Error(library));
}

void ThreadPriority(SBuiltinCall& call, CComponentBase* library, void** arguments, CVM& vm) {
  const int32_t priority = nOptionalIntArgument(call, arguments, 1, kPriorityOnlyRead);
  SetIntResult(call, vm.Threads().nPriority(Name(arguments, 0), priority, Error(library)));
}

void ThreadState(SBuiltinCall& call, CComponentBase*, void** arguments, CVM& vm) {
  SetIntResult(call, vm.Threads().nStatus(Name(arguments, 0)));
}

void ThreadModeFlags(SBuiltinCall& call, CComponentBase*, void** arguments, CVM& vm) {
  SetIntResult(call, vm.Threads().nThreadMode(nOptionalIntArgument(call, arguments, 0, -1)));
}

void PauseThread(SBuiltinCall&, CComponentBase* library, void** arguments, CVM& vm) {
  const int32_t milliseconds = nIntArgument(arguments, 0);
  if (milliseconds < 0) return SetHeldError(library, kErrNegativePause);
  SleepServingMainThread(uint32_t(milliseconds));
}

// The automatic critical section without a name, else the named one.
const char16_t* SectionName(const SBuiltinCall& call, void* const* arguments) noexcept {
  return call.nArgCount > 0 ? Name(arguments, 0) : nullptr;
}

void EnterSection(SBuiltinCall& call, CComponentBase* library, void** arguments, CVM& vm) {
  vm.bEnterCriticalSection(SectionName(call, arguments), Error(library));
}

void LeaveSection(SBuiltinCall& call, CComponentBase* library, void** arguments, CVM& vm) {
  vm.bLeaveCriticalSection(SectionName(call, arguments), Error(library));
}

void CreateSemaphore(SBuiltinCall& call, CComponentBase* library, void** arguments, CVM& vm) {
  bCreateSemaphore(vm, Name(arguments, 0), nOptionalIntArgument(call, arguments, 1, kDefaultSemaphoreMaximum),
                   nOptionalIntArgument(call, arguments, 2, kDefaultSemaphoreTaken),
                   uint32_t(nOptionalIntArgument(call, arguments, 3, 0)), Error(library));
}

void DestroySemaphore(SBuiltinCall&, CComponentBase*, void** arguments, CVM& vm) {
  vm.Signals().DestroySemaphore(Name(arguments, 0));
}

void TakeSemaphore(SBuiltinCall& call, CComponentBase* library, void** arguments, CVM& vm) {
  int32_t timeout;
  const bool taken = bTimeout(call, library, arguments, 1, &timeout) &&
                     bWaitSemaphore(vm, Name(arguments, 0), timeout, Error(library));
  SetTruthResult(call, taken);
}

void GiveBackSemaphore(SBuiltinCall& call, CComponentBase* library, void** arguments, CVM& vm) {
  int32_t previous = 0;
  vm.Signals().bGiveBackSemaphore(Name(arguments, 0), nOptionalIntArgument(call, arguments, 1, kDefaultGiveBackCount),
                                    &previous, Error(library));
  SetIntResult(call, previous);
}

void CreateSignal(SBuiltinCall& call, CComponentBase* library, void** arguments, CVM& vm) {
  bCreateSignal(vm, Name(arguments, 0), nOptionalIntArgument(call, arguments, 1, kDefaultSignalMode),
                nOptionalIntArgument(call, arguments, 2, kDefaultSignalInitial),
                uint32_t(nOptionalIntArgument(call, arguments, 3, 0)), Error(library));
}

void DestroySignal(SBuiltinCall&, CComponentBase*, void** arguments, CVM& vm) {
  vm.Signals().DestroyEvent(Name(arguments, 0));
}

void WaitForSignal(SBuiltinCall& call, CComponentBase* library, void** arguments, CVM& vm) {
  int32_t timeout;
  const bool signalled =
      bTimeout(call, library, arguments, 1, &timeout) && bWaitSignal(vm, Name(arguments, 0), timeout, Error(library));
  SetIntResult(call, signalled ? 1 : 0);
}

void ChangeSignal(SBuiltinCall& call, CComponentBase* library, void** arguments, CVM& vm) {
  const uint32_t change = uint32_t(nOptionalIntArgument(call, arguments, 1, kEventSet));
  vm.Signals().bChangeEvent(Name(arguments, 0), change, Error(library));
}

void ResetSignal(SBuiltinCall&, CComponentBase* library, void** arguments, CVM& vm) {
  vm.Signals().bChangeEvent(Name(arguments, 0), kEventReset, Error(library));
}

// The signal object of the first argument; null, with the argument refused,
// for any other value.
CSignalInstance* pSignalArgument(const SBuiltinCall& call, CComponentBase* library, void** arguments) noexcept {
  CSignalInstance* signal = CSignalInstance::pFromElement(pObjectArgument(call, arguments, 0));
  if (!signal) SetHeldError(library, kErrBadArgument, 1);
  return signal;
}

// A signal object without its event (its creation failed) is never set.
// The wait holds the object: other threads run meanwhile and may let go
// of the variable that held it.
void SignalObjectWait(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  int32_t timeout;
  CSignalInstance* signal = pSignalArgument(*call, library, arguments);
  if (!signal || !bTimeout(*call, library, arguments, 1, &timeout)) {
    SetTruthResult(*call, false);
    return;
  }
  signal->AddRef();
  const bool signalled = signal->Signal().hEvent() && bWaitShownAsWaiting(signal->Signal().hEvent(), timeout);
  signal->Release();
  SetTruthResult(*call, signalled);
}

void SetSignalObject(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  if (CSignalInstance* signal = pSignalArgument(*call, library, arguments)) signal->Signal().bSet();
}

void ResetSignalObject(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  if (CSignalInstance* signal = pSignalArgument(*call, library, arguments)) signal->Signal().bReset();
}

// A handler's body runs on the machine that runs the program.
using MachineHandler = void (*)(SBuiltinCall&, CComponentBase*, void**, CVM&);
template <MachineHandler Body>
void OnMachine(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  if (CVM* vm = CVM::pGet()) Body(*call, library, arguments, *vm);
}

const SBuiltinNameRow kNames[] = {
    {kThreadStart, u"ThreadExécute", u"ThreadExecute"},
    {kThreadWait, u"ThreadAttend", u"ThreadWait"},
    {kThreadStop, u"ThreadArrête", u"ThreadStop"},
    {kThreadWaitSignal, u"ThreadAttendSignal", u"ThreadWaitSignal"},
    {kThreadSignal, u"ThreadEnvoieSignal", u"ThreadSendSignal"},
    {kThreadSuspend, u"ThreadSuspend", u"ThreadSuspend"},
    {kThreadResume, u"ThreadReprend", u"ThreadResume"},
    {kThreadPriority, u"ThreadPriorité", u"ThreadPriority"},
    {kThreadState, u"ThreadEtat", u"ThreadState"},
    {kThreadMode, u"ThreadMode", u"ThreadMode"},
    {kSectionEnter, u"SectionCritiqueDébut", u"CriticalSectionStart"},
    {kSectionLeave, u"SectionCritiqueFin", u"CriticalSectionEnd"},
    {kSemaphoreCreate, u"SémaphoreCrée", u"SemaphoreCreate"},
    {kSemaphoreDestroy, u"SémaphoreDétruit", u"SemaphoreDestroy"},
    {kSemaphoreTake, u"SémaphoreDébut", u"SemaphoreStart"},
    {kSemaphoreGiveBack, u"SémaphoreFin", u"SemaphoreEnd"},
    {kSignalCreate, u"SignalCrée", u"SignalCreate"},
    {kSignalDestroy, u"SignalDétruit", u"SignalDestroy"},
    {kSignalWait, u"SignalAttend", u"SignalWait"},
    {kSignalChange, u"SignalModifie", u"SignalModify"},
    {kThreadPause, u"ThreadPause", u"ThreadPause"},
    {kSignalSet, u"SignalOuvre", u"SignalOpen"},
    {kSignalReset, u"SignalFerme", u"SignalClose"},
};

const SBuiltinSyntaxRow kSyntaxes[] = {
    {kThreadStart, "-:tit*", &OnMachine<StartThread>},
    {kThreadWait, "b:t", &OnMachine<WaitForThread>},
    {kThreadWait, "b:ti", &OnMachine<WaitForThread>},
    {kThreadStop, "b:", &OnMachine<StopThread>},
    {kThreadStop, "b:t", &OnMachine<StopThread>},
    {kThreadStop, "b:ti", &OnMachine<StopThread>},
    {kThreadWaitSignal, "b:", &OnMachine<WaitForOwnSignal>},
    {kThreadWaitSignal, "b:i", &OnMachine<WaitForOwnSignal>},
    {kThreadSignal, "-:t", &OnMachine<SignalThread>},
    {kThreadSuspend, "-:t", &OnMachine<SuspendThread>},
    {kThreadResume, "-:t", &OnMachine<ResumeThread>},
    {kThreadPriority, "i:t", &OnMachine<ThreadPriority>},
    {kThreadPriority, "i:ti", &OnMachine<ThreadPriority>},
    {kThreadState, "i:t", &OnMachine<ThreadState>},
    {kThreadMode, "i:", &OnMachine<ThreadModeFlags>},
    {kThreadMode, "i:i", &OnMachine<ThreadModeFlags>},
    {kSectionEnter, "-:", &OnMachine<EnterSection>},
    {kSectionEnter, "-:t", &OnMachine<EnterSection>},
    {kSectionLeave, "-:", &OnMachine<LeaveSection>},
    {kSectionLeave, "-:t", &OnMachine<LeaveSection>},
    {kSemaphoreCreate, "-:t", &OnMachine<CreateSemaphore>},
    {kSemaphoreCreate, "-:ti", &OnMachine<CreateSemaphore>},
    {kSemaphoreCreate, "-:tii", &OnMachine<CreateSemaphore>},
    {kSemaphoreCreate, "-:tiii", &OnMachine<CreateSemaphore>},
    {kSemaphoreDestroy, "-:t", &OnMachine<DestroySemaphore>},
    {kSemaphoreTake, "b:t", &OnMachine<TakeSemaphore>},
    {kSemaphoreTake, "b:ti", &OnMachine<TakeSemaphore>},
    {kSemaphoreGiveBack, "i:t", &OnMachine<GiveBackSemaphore>},
    {kSemaphoreGiveBack, "i:ti", &OnMachine<GiveBackSemaphore>},
    {kSignalCreate, "-:t", &OnMachine<CreateSignal>},
    {kSignalCreate, "-:ti", &OnMachine<CreateSignal>},
    {kSignalCreate, "-:tii", &OnMachine<CreateSignal>},
    {kSignalCreate, "-:tiii", &OnMachine<CreateSignal>},
    {kSignalDestroy, "-:t", &OnMachine<DestroySignal>},
    {kSignalWait, "i:t", &OnMachine<WaitForSignal>},
    {kSignalWait, "i:ti", &OnMachine<WaitForSignal>},
    {kSignalChange, "-:t", &OnMachine<ChangeSignal>},
    {kSignalChange, "-:ti", &OnMachine<ChangeSignal>},
    {kThreadPause, "-:i", &OnMachine<PauseThread>},
    {kSignalSet, "-:t", &OnMachine<ChangeSignal>},
    {kSignalSet, "-:ti", &OnMachine<ChangeSignal>},
    {kSignalReset, "-:t", &OnMachine<ResetSignal>},
    {kSignalWait, "b:[111]", &SignalObjectWait},
    {kSignalWait, "b:[111]i", &SignalObjectWait},
    {kSignalSet, "-:[111]", &SetSignalObject},
    {kSignalReset, "-:[111]", &ResetSignalObject},
};

}  // namespace

int32_t nTimeoutInHundredths(int32_t milliseconds) noexcept {
  if (milliseconds < 0) return -1;
  return int32_t((int64_t(milliseconds) + 9) / 10);
}

SBuiltinFamily ThreadFamily() noexcept { return {kNames, kSyntaxes}; }
