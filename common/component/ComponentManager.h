#pragma once
#include <cstdint>

#include "platform/Modules.h"

class CXError;

// The virtual machine's component manager (its service 7), in the fixed order
// of its 22 operations. Components reach it through this interface; the
// machine's manager overrides every operation that does more than answer a
// constant. The object-creating operations are the ones components call.
class IComponentManager {
 public:
  virtual uint32_t nKind() noexcept { return 12; }      // 0
  virtual uint32_t nVersion() noexcept { return 3; }    // 1
  virtual uint32_t nSlot2() noexcept { return 0; }      // 2
  virtual void Slot3() noexcept {}
  virtual void Slot4() noexcept {}
  virtual void Slot5() noexcept {}
  virtual void Slot6() noexcept {}
  // 7: a new object of that class in that component, loading the component
  // when needed; null with the error filled on failure. The name is kept for
  // the record only.
  virtual void* pclCreateObject(uint32_t classId, uint32_t componentNumber, const char16_t* name,
                                CXError* error) noexcept = 0;
  // 8: the same with two further values, ignored.
  virtual void* pclCreateObject(uint32_t classId, uint32_t componentNumber, uintptr_t, uintptr_t,
                                CXError* error) noexcept {
    return pclCreateObject(classId, componentNumber, nullptr, error);
  }
  // 9: wraps a library object; the object comes back unchanged.
  virtual void* pclWrapLibrary(void* object, uintptr_t, uintptr_t, uintptr_t, const char16_t*, CXError*) noexcept {
    return object;
  }
  virtual uint32_t nSlot10() noexcept { return 1; }     // 10
  // 11: the module handle of that component, loading it when needed.
  virtual platform::ModuleHandle hGetModule(uint32_t componentNumber, CXError* error) noexcept = 0;
  // 12: the full path of the component's file into a buffer of
  // kComponentPathLength characters; false when the number is unknown.
  virtual bool bGetComponentPath(uint32_t, char16_t*, CXError*) noexcept { return false; }
  // 13: as 7, with three further values, ignored.
  virtual void* pclCreateObject(uint32_t classId, uint32_t componentNumber, uintptr_t, uintptr_t, uintptr_t,
                                CXError* error) noexcept {
    return pclCreateObject(classId, componentNumber, nullptr, error);
  }
  // 14: the component's library object (a further new one with bFresh).
  virtual void* pclGetLibrary(uint32_t, bool, uint32_t, CXError*) noexcept { return nullptr; }
  // 15: true when the component is loaded or is now marked as asked for.
  virtual bool bRequestComponent(uint32_t) noexcept { return false; }
  virtual uint32_t nSlot16() noexcept { return 1; }     // 16
  // 17: the module handle of a loaded component, null otherwise (never loads).
  virtual platform::ModuleHandle hGetLoadedModule(uint32_t) noexcept { return nullptr; }
  virtual uint32_t nSlot18() noexcept { return 1; }     // 18
  virtual uint32_t nSlot19() noexcept { return 15; }    // 19
  // 20: destroys the manager, unloading every component.
  virtual void Destroy(uint32_t) noexcept {}
  // 21: loads the given record of the manager when it is not loaded yet.
  virtual bool bEnsureLoaded(uint32_t, void*, uint32_t, bool, CXError*) noexcept { return false; }

 protected:
  ~IComponentManager() = default;
};

// Size of the buffer of operation 12, terminator included.
constexpr uint32_t kComponentPathLength = 261;
