// A stand-in for the virtual machine, for the compiler's protocol tests: it
// answers the numbered services (language code and version settable), logs
// the Execution codes components send it, exports the value operations a
// component binds (refusing every pair), and offers the component manager's
// object request (operation 13), which loads a component by its number
// through the attach protocol and asks its pQueryProxy for the class.
// The real machine's manager takes its place once it exists.
#include <cstdint>
#include <cstring>

#include "common/Export.h"
#include "common/component/ComponentGlue.h"
#include "common/component/ProtocolRecords.h"
#include "platform/Modules.h"

namespace {

constexpr uint32_t kLogSize = 64;
uint32_t gLog[kLogSize];
uint32_t gLogCount = 0;
uintptr_t gLanguage = 12;
uintptr_t gVersion = 20;
// Null until HostStart sets it. It goes into the attach block and both binding calls, so HostStart
// has to run before the first component is loaded.
platform::ModuleHandle gSelf = nullptr;

// Entries past the 64th are dropped, so gLogCount never exceeds the array and HostLog can use it
// as a bound.
void Log(uint32_t entry) {
  if (gLogCount < kLogSize) gLog[gLogCount++] = entry;
}

struct LoadedComponent {
  uint32_t number;
  const char16_t* file;
  // Null while the component is not loaded; set only after a successful attach and cleared again
  // by HostUnloadAll.
  platform::ModuleHandle module;
};
LoadedComponent gComponents[] = {{26, u"kp200cpl.dll", nullptr}};

// Declared ahead to break a circle: the class calls pComponent, which calls bAttach, which needs
// the manager's address.
class CHostManager;
CHostManager* Manager();

// Takes a freshly loaded module through the protocol in order: find its exports, ask for its proxy
// declarations, attach it, send the manager text command, then bind its conversion and calculation
// operations. On false the caller frees the module.
bool bAttach(platform::ModuleHandle module) {
  auto execution = reinterpret_cast<ExecutionFn>(platform::GetModuleExport(module, "Execution"));
  auto declare = reinterpret_cast<DeclareProxyFn>(platform::GetModuleExport(module, "DeclareProxy"));
  auto command = reinterpret_cast<CommandeComposanteFn>(platform::GetModuleExport(module, "CommandeComposante"));
  auto conv = reinterpret_cast<InitValueBindingFn>(platform::GetModuleExport(module, "bInitKSConvFromVM"));
  auto calc = reinterpret_cast<InitValueBindingFn>(platform::GetModuleExport(module, "bInitKSCalcFromVM"));
  // All five exports are required, and they are checked before the first call, so a module that
  // lacks one is refused before any of them has run.
  if (!execution || !declare || !command || !conv || !calc) return false;
  const ProvidedProxy* provided = nullptr;
  const RequiredProxy* required = nullptr;
  uint16_t providedCount = 0, requiredCount = 0;
  declare(&provided, &providedCount, &required, &requiredCount);
  // The block lives on the stack until this function returns, so its address is of no use to a
  // component afterwards.
  AttachBlock block{sizeof(AttachBlock), gSelf, 3, 7, Manager()};
  if (!execution(kExecAttach, reinterpret_cast<uintptr_t>(&block), 0)) return false;
  command(kCommandManagerText, 0);
  return conv(gSelf, 2, 1) && calc(gSelf, 2, 1);
}

// Loads a component on first demand and returns the same handle from then on. An unknown number, a
// failed load or a failed attach gives null.
platform::ModuleHandle pComponent(uint32_t number) {
  for (LoadedComponent& component : gComponents) {
    if (component.number != number) continue;
    if (!component.module) {
      platform::ModuleHandle module = platform::LoadModule(component.file);
      if (!module) return nullptr;
      if (!bAttach(module)) {
        platform::FreeModule(module);
        return nullptr;
      }
      // Stored only now, so a failed attempt leaves the entry empty and the next request tries
      // again.
      component.module = module;
    }
    return component.module;
  }
  return nullptr;
}

// The component manager as components see it: operation 13 is the object
// request (class id, component number, version, count, name, caller, parameter).
class CHostManager {
 public:
  // These thirteen functions only fill slots 0 to 12 of the virtual table. Adding, removing or
  // reordering a virtual function, a destructor included, would move pRequestObject away from slot
  // 13.
  virtual void Reserved0() {}
  virtual void Reserved1() {}
  virtual void Reserved2() {}
  virtual void Reserved3() {}
  virtual void Reserved4() {}
  virtual void Reserved5() {}
  virtual void Reserved6() {}
  virtual void Reserved7() {}
  virtual void Reserved8() {}
  virtual void Reserved9() {}
  virtual void Reserved10() {}
  virtual void Reserved11() {}
  virtual void Reserved12() {}
  // Only the class id and the component number matter here; the other arguments are unnamed and
  // ignored. A first request for a component also loads and attaches it.
  virtual void* pRequestObject(uint32_t classId, uint32_t number, uint32_t, uint32_t, const char16_t*, uint32_t,
                               void*) {
    platform::ModuleHandle module = pComponent(number);
    if (!module) return nullptr;
    auto query = reinterpret_cast<QueryProxyFn>(platform::GetModuleExport(module, "pQueryProxy"));
    return query ? query(classId) : nullptr;
  }
};

CHostManager* Manager() {
  // Built on the first call and kept at one address, so the pointer given out in the attach block
  // and by Service stays the same.
  static CHostManager manager;
  return &manager;
}

// The manager's address travels as an integer that the receiver casts back; numbers not listed are
// answered with 0.
uintptr_t Service(uint32_t number) {
  switch (number) {
    case kServiceLanguage: return gLanguage;
    case kServiceVersion: return gVersion;
    case kServiceComponentManager: return reinterpret_cast<uintptr_t>(Manager());
    case kServiceRunMode: return 6;
    case kServiceRunMode2: return 6;
    default: return 0;
  }
}

// The shared answer of the conversion function and all KP_HOST_REFUSED functions, so every refusal
// carries the same code.
int32_t Refuse() { return 105; }

}  // namespace

KP_EXPORT uintptr_t Execution(uint32_t code, uintptr_t arg, uintptr_t extra) noexcept {
  // Answered before Log is reached, so service requests neither appear in the log nor use up its
  // entries.
  if (code == kExecGetService) return Service(uint32_t(arg));
  Log(code);
  // Answers 1 only for the unload notice with a zero argument and the "while attached" marker;
  // every other code gets 0.
  return code == kExecLibraryUnloaded && arg == 0 && extra == kUnloadedWhileAttachedArg ? 1 : 0;
}
KP_EXPORT void* pQueryProxy(uint32_t) noexcept { return nullptr; }

// The host's own controls.
KP_EXPORT void HostStart(platform::ModuleHandle self, uintptr_t language, uintptr_t version) noexcept {
  gSelf = self;
  gLanguage = language;
  gVersion = version;
  // Resetting the count is enough to empty the log, since HostLog stops at it. Components that are
  // already loaded stay loaded.
  gLogCount = 0;
}
KP_EXPORT void* HostManager() noexcept { return Manager(); }
KP_EXPORT platform::ModuleHandle HostComponentModule(uint32_t number) noexcept { return pComponent(number); }
// Copies at most max entries but returns the full count, so a caller can tell that its array was
// too small: with 5 logged and a max of 3, three are copied and 5 is returned.
KP_EXPORT uint32_t HostLog(uint32_t* out, uint32_t max) noexcept {
  for (uint32_t i = 0; i < gLogCount && i < max; ++i) out[i] = gLog[i];
  return gLogCount;
}
// Unloads every loaded component, detaching it first when asked.
KP_EXPORT void HostUnloadAll(bool detach) noexcept {
  for (LoadedComponent& component : gComponents) {
    if (!component.module) continue;
    auto execution = reinterpret_cast<ExecutionFn>(platform::GetModuleExport(component.module, "Execution"));
    // Has to come before FreeModule, after which the component's code may no longer be mapped.
    if (execution && detach) execution(kExecDetach, 0, 0);
    platform::FreeModule(component.module);
    // Cleared so that the next request loads and attaches the component anew instead of returning
    // a freed handle.
    component.module = nullptr;
  }
}

// The value operations a component binds, refusing every pair.
KP_EXPORT int32_t nConversionDepassementExt(const void*, uint32_t, void*, uint32_t, uint32_t, const uint32_t*) noexcept {
  return Refuse();
}
KP_EXPORT void FinConversion(void*, uint32_t) noexcept {}
KP_EXPORT int32_t bCanCompareEx(uint32_t, uint32_t, uint32_t) noexcept { return 0; }
// Defines an exported function that answers 0 as the result type for every pair of operand types.
#define KP_HOST_RESULT_TYPE(name) \
  KP_EXPORT uint16_t name(uint32_t, uint32_t, uint32_t) noexcept { return 0; }
KP_HOST_RESULT_TYPE(wAjouteEx)
KP_HOST_RESULT_TYPE(wSoustraitEx)
KP_HOST_RESULT_TYPE(wMultiplieEx)
KP_HOST_RESULT_TYPE(wDiviseEx)
KP_HOST_RESULT_TYPE(wModuloEx)
#define KP_HOST_REFUSED(name) \
  KP_EXPORT int32_t name(const void*, uint32_t, const void*, uint32_t, void*, uint32_t, uint32_t*) noexcept { \
    return Refuse(); \
  }
KP_HOST_REFUSED(nComparaisonEx)
KP_HOST_REFUSED(nEgaliteEx)
KP_HOST_REFUSED(nSuperieurEx)
KP_HOST_REFUSED(nInferieurEx)
KP_HOST_REFUSED(nPresqueEgalEx)
KP_HOST_REFUSED(nSoupleEgalEx)
KP_HOST_REFUSED(nCommenceParEx)
KP_HOST_REFUSED(nCommenceParSoupleEx)
KP_HOST_REFUSED(nCommenceParTresSoupleEx)
KP_HOST_REFUSED(nContientEx)
KP_HOST_REFUSED(nContientSoupleEx)
KP_HOST_REFUSED(nContientTresSoupleEx)
KP_HOST_REFUSED(nTermineParEx)
KP_HOST_REFUSED(nTermineParSoupleEx)
KP_HOST_REFUSED(nTermineParTresSoupleEx)
KP_HOST_REFUSED(nETLogiqueEx)
KP_HOST_REFUSED(nOULogiqueEx)
KP_HOST_REFUSED(nNONLogiqueEx)
KP_HOST_REFUSED(nNegationEx)
KP_HOST_REFUSED(nAdditionEx)
KP_HOST_REFUSED(nSoustractionEx)
KP_HOST_REFUSED(nMultiplicationEx)
KP_HOST_REFUSED(nDivisionEx)
KP_HOST_REFUSED(nModuloEx)
