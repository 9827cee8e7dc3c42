#pragma once
// The virtual machine's own side of the component protocol: the exports
// every component library has, answered for component 0, and the exports
// through which libraries loaded by someone else join the manager.
#include <cstdint>

#include "common/Export.h"
#include "common/component/ProtocolRecords.h"

KP_EXPORT bool bInitLibrary(void* module) noexcept;
KP_EXPORT void TermLibrary() noexcept;
KP_EXPORT void DeclareProxy(const ProvidedProxy** provided, uint16_t* providedCount, const RequiredProxy** required,
                            uint16_t* requiredCount) noexcept;
KP_EXPORT uintptr_t Execution(uint32_t code, uintptr_t argument, uintptr_t extra) noexcept;
KP_EXPORT int32_t CommandeComposante(uint32_t command, uintptr_t argument) noexcept;
KP_EXPORT uintptr_t InfoComposante(uint32_t query, uint32_t index) noexcept;
KP_EXPORT void* pQueryProxy(uint32_t classId, uintptr_t argument1, uintptr_t argument2) noexcept;
KP_EXPORT uint32_t InitDLL(platform::ModuleHandle module) noexcept;
KP_EXPORT uint32_t InitDLLEx(platform::ModuleHandle module, uint32_t flags, uintptr_t reserved) noexcept;
KP_EXPORT uintptr_t TermDLL(platform::ModuleHandle module) noexcept;

// pQueryProxy with the one argument that the manager's bindings take.
void* pQueryVmObject(uint32_t classId) noexcept;

// Class ids the machine serves.
enum : uint32_t {
  kProxyVirtualMachine = 1,
  kProxyMainContext = 2,
  kProxyProject = 3,
  kProxyComponentManager = 6,
  kProxyVmLibraryObject = 60,
  kProxyProjectService = 100,
  kProxyConversion = 102,
  kProxyTextService = 115,
};

// Element count of the machine (InfoComposante 2, library object operation 10).
constexpr uint32_t kVmElementCount = 1541;
constexpr uint32_t kVmProtocolVersion = 13;
