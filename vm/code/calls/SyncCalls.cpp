#include "vm/code/calls/SyncCalls.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "common/errors/CXError.h"
#include "common/text/WideFold.h"
#include "platform/LastError.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/signals/Signal.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

enum class EObjectKind { kSemaphore, kSignal };

// One named object of the registry; its handle is closed when the last
// holder (the registry or a wait in progress) lets it go.
struct SNamedObject {
  SNamedObject(EObjectKind k, platform::ObjectHandle h) noexcept : kind(k), handle(h) {}
  SNamedObject(const SNamedObject&) = delete;
  SNamedObject& operator=(const SNamedObject&) = delete;
  ~SNamedObject() { platform::CloseObject(handle); }
  const EObjectKind kind;
  const platform::ObjectHandle handle;
};
using NamedObjectPtr = std::shared_ptr<SNamedObject>;

// The registry of named objects, guarded by the virtual machine's
// synchronisation lock (a function-local static: made on first use).
struct SRegistry {
  std::mutex lock;
  std::map<std::u16string, NamedObjectPtr> objects;
};
SRegistry& Registry() noexcept {
  static SRegistry registry;
  return registry;
}

std::u16string FoldName(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& unit : folded) unit = nFoldUnit(unit, true, kToUpper);
  return folded;
}

// The system object bears the language name for flags 0 or with bit 1 or 2.
std::u16string_view SystemName(std::u16string_view name, uint32_t nFlags) noexcept {
  return (nFlags == 0 || (nFlags & 6) != 0) ? name : std::u16string_view{};
}

// Error text with the name and, for a system refusal, the system's error.
void SetNamedError(CXError* pError, uint32_t nId, std::u16string_view name, bool bSystem) noexcept {
  if (!pError) return;
  const std::u16string text(name);
  if (bSystem)
    SetVmError(pError, nId, text.c_str(), uint32_t(platform::GetLastError()));
  else
    SetVmError(pError, nId, text.c_str());
}

platform::ObjectHandle hMake(EObjectKind kind, std::u16string_view systemName, int32_t a, int32_t b) noexcept {
  return kind == EObjectKind::kSemaphore ? platform::CreateSemaphore(a, b, systemName)
                                         : platform::CreateEvent(a != 0, b != 0, systemName);
}

// Registers a new object; errors kExists when the name is taken and
// kRefused when the system refuses it.
bool bRegister(EObjectKind kind, std::u16string_view name, uint32_t nFlags, int32_t a, int32_t b,
               uint32_t nExists, uint32_t nRefused, CXError* pError) noexcept {
  try {
    SRegistry& registry = Registry();
    std::u16string key = FoldName(name);
    std::lock_guard<std::mutex> held(registry.lock);
    if (registry.objects.count(key)) {
      SetNamedError(pError, nExists, name, false);
      return false;
    }
    const platform::ObjectHandle handle = hMake(kind, SystemName(name, nFlags), a, b);
    if (!handle) {
      SetNamedError(pError, nRefused, name, true);
      return false;
    }
    registry.objects.emplace(std::move(key), std::make_shared<SNamedObject>(kind, handle));
    return true;
  } catch (...) {
    SetVmErrorNumber(pError, kErrNoMemory);
    return false;
  }
}

// The object of a name with a holder reference for the caller, made with
// default values on first use (a semaphore of one count, an automatic
// signal that is clear). Null (error set) on failure or for a name of the
// other kind.
NamedObjectPtr pFindOrMake(EObjectKind kind, std::u16string_view name, CXError* pError) noexcept {
  try {
    SRegistry& registry = Registry();
    std::u16string key = FoldName(name);
    std::lock_guard<std::mutex> held(registry.lock);
    auto it = registry.objects.find(key);
    if (it != registry.objects.end()) return it->second->kind == kind ? it->second : nullptr;
    const platform::ObjectHandle handle =
        kind == EObjectKind::kSemaphore ? hMake(kind, name, 1, 1) : hMake(kind, name, 0, 0);
    if (!handle) {
      SetNamedError(pError, kind == EObjectKind::kSemaphore ? kErrSemaphoreRefused : kErrSignalRefused, name,
                    true);
      return nullptr;
    }
    auto object = std::make_shared<SNamedObject>(kind, handle);
    registry.objects.emplace(std::move(key), object);
    return object;
  } catch (...) {
    SetVmErrorNumber(pError, kErrNoMemory);
    return nullptr;
  }
}

NamedObjectPtr pFind(std::u16string_view name, EObjectKind kind) noexcept {
  try {
    SRegistry& registry = Registry();
    const std::u16string key = FoldName(name);
    std::lock_guard<std::mutex> held(registry.lock);
    auto it = registry.objects.find(key);
    return it != registry.objects.end() && it->second->kind == kind ? it->second : nullptr;
  } catch (...) {
    return nullptr;
  }
}

// The wait of the calling thread: notice to the context, state 3 during the
// wait, state 2 after it. True when the object was signalled.
bool bWaitFor(const SSyncCall& call, platform::ObjectHandle handle, uint32_t nTimeoutMs) noexcept {
  if (call.pfnWaitNotice) call.pfnWaitNotice(call.pContext);
  if (!call.pThread) return platform::WaitForObject(handle, nTimeoutMs) == 0;
  call.pThread->SetState(kThreadWaiting);
  const uint32_t nResult = call.pThread->nWait(handle, nTimeoutMs);
  call.pThread->SetState(kThreadRunning);
  return nResult == 0;
}

bool bWaitNamed(const SSyncCall& call, EObjectKind kind, std::u16string_view name, uint32_t nTimeoutMs) noexcept {
  const NamedObjectPtr object = pFindOrMake(kind, name, call.pError);
  return object && bWaitFor(call, object->handle, nTimeoutMs);
}

}  // namespace

int32_t nThreadRequest(const SSyncCall& call, std::u16string_view threadName, uint32_t nTimeoutMs) noexcept {
  if (threadName.empty()) return call.pThread ? call.pThread->nRequest(nTimeoutMs) : 1;
  return call.pThreads ? call.pThreads->nRequest(threadName, nTimeoutMs, call.pError) : 1;
}

bool bWaitThreadSignal(const SSyncCall& call, uint32_t nTimeoutMs) noexcept {
  CSyncSignal* pSignal = call.pThread ? call.pThread->pThreadSignal() : nullptr;
  if (!pSignal || !pSignal->hEvent()) return true;
  pSignal->AddRef();
  const bool bSignalled = bWaitFor(call, pSignal->hEvent(), nTimeoutMs);
  pSignal->bReset();
  pSignal->Release();
  return bSignalled;
}

bool bCreateSemaphore(const SSyncCall& call, std::u16string_view name, int32_t nMaximum, int32_t nTaken,
                      uint32_t nFlags) noexcept {
  return bRegister(EObjectKind::kSemaphore, name, nFlags, nMaximum - nTaken, nMaximum, kErrSemaphoreExists,
                   kErrSemaphoreRefused, call.pError);
}

bool bWaitSemaphore(const SSyncCall& call, std::u16string_view name, uint32_t nTimeoutMs) noexcept {
  return bWaitNamed(call, EObjectKind::kSemaphore, name, nTimeoutMs);
}

bool bCreateSignal(const SSyncCall& call, std::u16string_view name, int32_t nMode, int32_t nInitiallyClear,
                   uint32_t nFlags) noexcept {
  return bRegister(EObjectKind::kSignal, name, nFlags, nMode == 1, nInitiallyClear == 0, kErrSignalExists,
                   kErrSignalRefused, call.pError);
}

bool bWaitSignal(const SSyncCall& call, std::u16string_view name, uint32_t nTimeoutMs) noexcept {
  return bWaitNamed(call, EObjectKind::kSignal, name, nTimeoutMs);
}

bool bWaitSignalObject(const SSyncCall& call, CSignalInstance* pSignal, uint32_t nTimeoutMs) noexcept {
  if (!pSignal) return false;
  pSignal->AddRef();
  const platform::ObjectHandle handle = pSignal->Signal().hEvent();
  const bool bSignalled = handle && bWaitFor(call, handle, nTimeoutMs);
  pSignal->Release();
  return bSignalled;
}

bool bReleaseNamedSemaphore(std::u16string_view name, int32_t nCount, CXError* pError) noexcept {
  const NamedObjectPtr object = pFind(name, EObjectKind::kSemaphore);
  if (object && platform::ReleaseSemaphore(object->handle, nCount)) return true;
  if (object && pError) pError->SetSystemError(platform::GetLastError());
  return false;
}

bool bSetNamedSignal(std::u16string_view name) noexcept {
  const NamedObjectPtr object = pFind(name, EObjectKind::kSignal);
  return object && platform::SetEvent(object->handle);
}

bool bResetNamedSignal(std::u16string_view name) noexcept {
  const NamedObjectPtr object = pFind(name, EObjectKind::kSignal);
  return object && platform::ResetEvent(object->handle);
}

void DestroyNamedObject(std::u16string_view name) noexcept {
  try {
    SRegistry& registry = Registry();
    const std::u16string key = FoldName(name);
    NamedObjectPtr dropped;  // closed outside the lock when no wait holds it
    std::lock_guard<std::mutex> held(registry.lock);
    auto it = registry.objects.find(key);
    if (it == registry.objects.end()) return;
    dropped = std::move(it->second);
    registry.objects.erase(it);
  } catch (...) {
  }
}
