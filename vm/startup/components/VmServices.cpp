/*
 * Keeps the numbered service values that components query through nVmServiceExecution. Values live
 * in one atomic table, written with release and read with acquire, so a reader that gets a pointer
 * also sees the object behind it. The registry, text service and allocator are remembered outside
 * the table as well, which lets a reset restore them.
 */
#include "vm/types/state/VmServices.h"

#include <atomic>
#include <new>

#include "vm/startup/components/TypeRegistryService.h"
#include "vm/types/dictionary/MachineTypes.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

constexpr char16_t kProductName[] = u"Kelvara";

// One slot more than there are services, so a number is its own index; bKnown keeps slot 0 out of
// reach.
std::atomic<uintptr_t> gaServices[kVmServiceCount + 1];

// The registry handed out as service 9, built in place so that it never
// needs freeing while components may still hold it.
alignas(CTypeRegistry) unsigned char gRegistryBlock[sizeof(CTypeRegistry)];
CTypeRegistry* gpRegistry = nullptr;
// Installed at library start, possibly before this file's initialisers run:
// constant-initialised, and put back by every reset.
CTextService* gpTextService = nullptr;
IStringAllocator* gpStringAllocator = nullptr;

bool bKnown(uint32_t nService) { return nService >= 1 && nService <= kVmServiceCount; }

struct SInitialValues {
  SInitialValues() { ResetVmServices(); }
} gInitialValues;

}  // namespace

uintptr_t nGetVmService(uint32_t nService) noexcept {
  return bKnown(nService) ? gaServices[nService].load(std::memory_order_acquire) : 0;
}

void SetVmService(uint32_t nService, uintptr_t nValue) noexcept {
  if (bKnown(nService)) gaServices[nService].store(nValue, std::memory_order_release);
}

void ResetVmServices() noexcept {
  // Clears the slots without a default too, so values set during a run do not survive a reset.
  for (auto& service : gaServices) service.store(0, std::memory_order_relaxed);
  SetVmService(kVmServiceRunCode, 6);
  SetVmService(kVmServiceLanguage, 12);
  SetVmService(kVmServiceProductName, reinterpret_cast<uintptr_t>(kProductName));
  SetVmService(kVmServiceRunMode, 6);
  SetVmService(kVmServiceVersion, 20);
  if (gpRegistry) SetVmService(kVmServiceTypeRegistry, reinterpret_cast<uintptr_t>(gpRegistry));
  SetVmService(kVmServiceTextService, reinterpret_cast<uintptr_t>(gpTextService));
  SetVmService(kVmServiceStringAllocator, reinterpret_cast<uintptr_t>(gpStringAllocator));
}

void InstallSharedServices(CTextService* pTextService, IStringAllocator* pAllocator) noexcept {
  gpTextService = pTextService;
  gpStringAllocator = pAllocator;
  SetVmService(kVmServiceTextService, reinterpret_cast<uintptr_t>(pTextService));
  SetVmService(kVmServiceStringAllocator, reinterpret_cast<uintptr_t>(pAllocator));
}

// The new registry takes the old one's address, but its check mode starts at 0 again and its
// newer-version flag at false. It keeps a reference to types, which must outlive it.
CTypeRegistry* pInstallTypeRegistry(IDictionaryTypes& types) noexcept {
  if (gpRegistry) gpRegistry->~CTypeRegistry();
  gpRegistry = new (gRegistryBlock) CTypeRegistry(types);
  SetVmService(kVmServiceTypeRegistry, reinterpret_cast<uintptr_t>(gpRegistry));
  SetVariableTypeRegistry(gpRegistry);
  SetMachineTypes(&types);
  return gpRegistry;
}

uintptr_t nVmServiceExecution(uint32_t nCode, uintptr_t nArgument, uintptr_t) noexcept {
  // The range is tested before narrowing: on a 64-bit platform 0x100000009 would otherwise be cut
  // to 9 and answer the registry. Argument 0 passes here and gets its 0 from nGetVmService.
  if (nCode != kExecutionGetService || nArgument > kVmServiceCount) return 0;
  return nGetVmService(uint32_t(nArgument));
}
