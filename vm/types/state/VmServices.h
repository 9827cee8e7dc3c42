#pragma once
// The numbered services that the virtual machine hands to component
// libraries through its own Execution entry (code 3053 with the service
// number): run and language codes, the product name, flags, the component
// manager, the type registry, the string allocator and the other shared
// objects, each as one word. One process-wide table.
#include <cstdint>

class CTextService;
class CTypeRegistry;
class IDictionaryTypes;
class IStringAllocator;

enum : uint32_t {
  kVmServiceRunCode = 1,
  kVmServiceLanguage = 2,
  kVmServiceProductName = 3,
  kVmServiceFlags = 4,
  kVmServiceRunMode = 5,
  kVmServiceManager = 7,
  kVmServiceVersion = 8,
  kVmServiceTypeRegistry = 9,
  kVmServiceInterpreter = 10,
  kVmServiceTextService = 12,
  kVmServiceStringAllocator = 13,
  kVmServiceThreadsActive = 14,
  kVmServiceElementNames = 15,
  kVmServiceCount = 15,
};

// Execution code with which a component asks for a service.
constexpr uint32_t kExecutionGetService = 3053;

// The service's word; 0 for numbers outside 1-15.
uintptr_t nGetVmService(uint32_t nService) noexcept;
// Sets a service's word (numbers outside 1-15 are ignored).
void SetVmService(uint32_t nService, uintptr_t nValue) noexcept;
// Back to the initial values (run codes 6, language 12, product name
// "Kelvara", version 20, no objects).
void ResetVmServices() noexcept;

// The machine's text service (12) and string allocator (13), handed to every
// library; they stay across ResetVmServices.
void InstallSharedServices(CTextService* pTextService, IStringAllocator* pAllocator) noexcept;

// Makes the type registry over the dictionary's types and hands it out as
// service 9, publishing the types for compiled code (pMachineTypes); the
// registry lives until the process ends or the next install.
CTypeRegistry* pInstallTypeRegistry(IDictionaryTypes& types) noexcept;

// The virtual machine's side of Execution for the service request: code
// 3053 answers service nArgument; every other code answers 0 here.
uintptr_t nVmServiceExecution(uint32_t nCode, uintptr_t nArgument, uintptr_t nExtra) noexcept;
