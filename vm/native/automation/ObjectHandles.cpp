// The handle service of values of codes 72 and 4168, installed when the
// library loads. Two owners share these codes: automation objects that the
// automation creation stores into variables, whose handle is the object's
// interface and which this service records with a count of their handles,
// and the managed bridge, which owns every other handle. Each handle is
// duplicated and given back through the owner that made it.
#include <cstdint>
#include <mutex>
#include <new>
#include <unordered_map>

#include "common/values/CTypedValue.h"
#include "vm/native/bridge/ManagedBridge.h"
#include "vm/types/classes/AutomationHandles.h"

namespace {

ManagedHandle ManagedOf(void* pHandle) noexcept { return ManagedHandle(reinterpret_cast<uintptr_t>(pHandle)); }
void* HandleOf(ManagedHandle h) noexcept { return reinterpret_cast<void*>(uintptr_t(h)); }

class CObjectHandles final : public IAutomationHandles {
 public:
  void* pDuplicate(void* pHandle) noexcept override {
    if (!pHandle) return nullptr;
    if (IValueInterface* pObject = pRecorded(pHandle, +1)) {
      pObject->AddRef();
      return pHandle;
    }
    IManagedBridge* pBridge = pManagedBridge();
    return pBridge ? HandleOf(pBridge->nAddRef(ManagedOf(pHandle))) : pHandle;
  }

  void ReleaseHandle(void* pHandle) noexcept override {
    if (!pHandle) return;
    if (IValueInterface* pObject = pRecorded(pHandle, -1)) {
      pObject->Release();
      return;
    }
    if (IManagedBridge* pBridge = pManagedBridge()) pBridge->Release(ManagedOf(pHandle));
  }

  void* pObjectOfHandle(void* pHandle) noexcept override {
    IValueInterface* pObject = pRecorded(pHandle, 0);
    if (pObject) pObject->AddRef();
    return pObject;
  }

  void* pHandleOfObject(void* pInterface) noexcept override {
    if (!pInterface) return nullptr;
    try {
      std::lock_guard lock(m_mutex);
      ++m_handles[pInterface];
      return pInterface;
    } catch (const std::bad_alloc&) {
      static_cast<IValueInterface*>(pInterface)->Release();
      return nullptr;
    }
  }

 private:
  // The recorded automation object of a handle, its handle count moved by
  // nStep (the record goes with the last handle); null for a handle of the
  // managed bridge.
  IValueInterface* pRecorded(void* pHandle, int nStep) noexcept {
    std::lock_guard lock(m_mutex);
    auto it = m_handles.find(pHandle);
    if (it == m_handles.end()) return nullptr;
    it->second += nStep;
    if (it->second == 0) m_handles.erase(it);
    return static_cast<IValueInterface*>(pHandle);
  }

  std::mutex m_mutex;
  std::unordered_map<void*, uint32_t> m_handles;
};

// Never destroyed: the machine torn down while the library unloads (after
// static objects are gone) still gives its variables' handles back.
IAutomationHandles* pObjectHandles() noexcept {
  static auto* const pHandles = new CObjectHandles;
  return pHandles;
}

__attribute__((constructor)) void InstallObjectHandles() { SetAutomationHandles(pObjectHandles()); }

}  // namespace
